/*
 * Turns a page's visible analysed items into classified lines and feeds the table lines into
 * column histograms. Baselines are first counted into a histogram and merged within a tolerance;
 * the resulting bins are then classified and grouped, and the outcome is copied back to the items.
 * The later steps work from those item fields, so the class copy has to come before running-text
 * detection, number alignment and column counting. The page content owns the line histogram from
 * the start, even when nothing was found.
 */
#include "convert/layout/BaselinePass.h"

#include "convert/layout/AnalysedItems.h"
#include "convert/layout/BuildColumnHistograms.h"
#include "convert/layout/ClassifyNumberAlignment.h"
#include "convert/layout/DetectRunningText.h"
#include "convert/layout/HistogramMerge.h"
#include "convert/layout/LayoutCoordinate.h"
#include "convert/layout/LayoutOptions.h"
#include "convert/layout/LayoutOverflowReport.h"
#include "convert/layout/LineClasses.h"
#include "convert/layout/LineGroups.h"
#include "convert/layout/PositionHistogram.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <memory>

namespace Vantrel::QST {

namespace {

// Scanned pages and OCR text wander more around their baselines than drawn text.
std::int32_t LineTolerance(const S_FixedPosSize_PageContent& pageContent) {
    // One sign of a scanned or OCR source is enough for the wider tolerance.
    const bool loose = pageContent.pageKind == 2 || LayoutOptionsOf(pageContent).OCR_mode == 2 ||
                       g_bDocumentWriterConversion != 0;
    return loose ? 5 : 3;
}

std::unique_ptr<PositionHistogram>
BuildLineHistogram(const S_FixedPosSize_PageContent& pageContent,
                   std::span<S_FixedPosSize_TextItem* const> items) {
    auto lines = std::make_unique<PositionHistogram>();
    for (const S_FixedPosSize_TextItem* item : items) {
        // The key is the truncated baseline, so items at 100.4 and 102.9 start in the separate
        // bins 100 and 102 and only the merge below joins them.
        HistogramInsert(
            *lines, HistogramBin{
                        .key = TruncateCoordinate(item->baseline),
                        .count = 1,
                        .minExtent = TruncateCoordinate(item->left),
                        .maxExtent = TruncateCoordinate(item->right),
                        .sum = TruncateCoordinate(static_cast<double>(item->right) - item->left),
                        .size = item->meanFontSize,
                        .commonFont = item->commonFontId,
                    });
    }
    HistogramMerge(*lines, LineTolerance(pageContent));
    return lines;
}

// Classifies the lines and returns the number of table groups. The order of the steps matters:
// each one reads the groups that the one before it left.
std::int32_t ClassifyLines(PositionHistogram& lineHistogram,
                           std::span<S_FixedPosSize_TextItem* const> items) {
    // These bins are read after the merge; a merge made later could leave the list pointing at
    // bins that are gone.
    const std::vector<HistogramBin*> lines = BinsInOrder(lineHistogram);
    MarkTextLines(lineHistogram, items);
    AbsorbShortRuns(lines);
    RegroupLines(lines);
    PromoteDenseLines(lines);
    RegroupLines(lines);
    DemoteSparseTextRuns(lines);
    AbsorbShortRuns(lines);
    RegroupLines(lines);
    PromoteDenseLines(lines);
    return RegroupLines(lines);
}

} // namespace

void BaselinePass(S_FixedPosSize_PageContent& pageContent) {
    const std::vector<S_FixedPosSize_TextItem*> items =
        AnalysedItemsOf(pageContent, pageContent.items);
    std::unique_ptr<PositionHistogram> built = BuildLineHistogram(pageContent, items);
    // The reference is taken before ownership moves to the page content. Moving the pointer leaves
    // the histogram at its address, so it stays usable below.
    PositionHistogram& lines = *built;
    pageContent.lineTree = std::move(built);
    // The empty histogram is already stored, so a page without items has a line tree with no bins
    // instead of a stale or missing one.
    if (items.empty()) {
        return;
    }
    const std::int32_t tableGroups = ClassifyLines(lines, items);
    CopyLineClasses(lines, items);
    // Runs before the column counting, which reads the runningText and inkEnd values written here.
    DetectRunningText(items, tableGroups);
    ClassifyNumberAlignment(pageContent, items);
    if (BuildColumnHistograms(pageContent, items) > 0) {
        ReportLayoutOverflow(LayoutOverflow::Rows, ReportedPageNumber(pageContent));
    }
}

} // namespace Vantrel::QST
