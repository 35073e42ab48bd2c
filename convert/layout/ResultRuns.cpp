/*
 * Cuts the result list into runs in one pass. KindOf sorts each item, Continues tests it against
 * the open run, and ResultRuns closes that run when the item does not fit. The runs hold borrowed
 * pointers.
 */
#include "convert/layout/ResultRuns.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/layout/ResultItems.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

namespace {

enum class RunKind { None, Table, Text };

RunKind KindOf(const S_FixedPosSize_TextItem& item) {
    if (!IsAnalysedItem(item)) {
        return RunKind::None;
    }
    if (item.textLine != 0) {
        return RunKind::Text;
    }
    return item.runningText == 0 ? RunKind::Table : RunKind::None;
}

// The last item can speak for the whole run, since each one was admitted by this test. Items of
// kind None are never stored, so such an item always ends the run.
bool Continues(const ResultRun& run, const S_FixedPosSize_TextItem& item, RunKind kind) {
    return !run.empty() && KindOf(*run.back()) == kind && run.back()->lineGroup == item.lineGroup;
}

} // namespace

std::vector<ResultRun> ResultRuns(const S_FixedPosSize_PageContent& pageContent,
                                  bool textLinesOnly) {
    std::vector<ResultRun> runs;
    ResultRun run;
    for (S_FixedPosSize_TextItem* item : ResultItems(pageContent)) {
        RunKind kind = KindOf(*item);
        // Table items still end a text run here, so text before and after a table stays in two
        // runs even with the same lineGroup.
        if (textLinesOnly && kind == RunKind::Table) {
            kind = RunKind::None;
        }
        if (!Continues(run, *item, kind) && !run.empty()) {
            runs.push_back(std::move(run));
            // A moved-from vector has no guaranteed content, so it is emptied before reuse.
            run.clear();
        }
        if (kind != RunKind::None) {
            run.push_back(item);
        }
    }
    if (!run.empty()) {
        runs.push_back(std::move(run));
    }
    return runs;
}

} // namespace Vantrel::QST
