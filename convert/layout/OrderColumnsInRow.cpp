#include "convert/layout/OrderColumnsInRow.h"

#include "convert/layout/AnalysedItems.h"
#include "convert/layout/S_LayoutLimits.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace Vantrel::QST {

namespace {

using Run = std::vector<S_FixedPosSize_TextItem*>;

// Items of different rows or line groups never swap, so each run of one row and group can be
// ordered on its own with the same result as the pass over all pairs of the page.
std::map<std::pair<std::int32_t, std::int32_t>, Run>
RunsByRowAndGroup(const S_FixedPosSize_PageContent& pageContent) {
    std::map<std::pair<std::int32_t, std::int32_t>, Run> runs;
    for (S_FixedPosSize_TextItem* item : AnalysedItemsOf(pageContent, pageContent.items)) {
        runs[{item->row, item->lineGroup}].push_back(item);
    }
    return runs;
}

void SwapOrderedPairs(const Run& run) {
    for (S_FixedPosSize_TextItem* p : run) {
        for (S_FixedPosSize_TextItem* q : run) {
            if (q->left > p->left && q->column < p->column) {
                std::swap(p->column, q->column);
            }
        }
    }
}

void SortByLeft(const Run& run) {
    std::vector<std::int32_t> columns;
    columns.reserve(run.size());
    for (const S_FixedPosSize_TextItem* item : run) {
        columns.push_back(item->column);
    }
    std::sort(columns.begin(), columns.end());
    Run byLeft = run;
    std::stable_sort(byLeft.begin(), byLeft.end(),
                     [](const S_FixedPosSize_TextItem* a, const S_FixedPosSize_TextItem* b) {
                         return a->left < b->left;
                     });
    for (std::size_t i = 0; i < byLeft.size(); ++i) {
        byLeft[i]->column = columns[i];
    }
}

} // namespace

void OrderColumnsInRow(S_FixedPosSize_PageContent& pageContent) {
    for (const auto& [key, run] : RunsByRowAndGroup(pageContent)) {
        if (run.size() > S_LayoutLimits::kMaxItemsPerOrderedRow) {
            SortByLeft(run);
        } else {
            SwapOrderedPairs(run);
        }
    }
}

} // namespace Vantrel::QST
