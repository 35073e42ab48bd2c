/*
 * Proposes the column lines of a custom template by measuring pages until one yields a table.
 * ProposeColumnLines draws each page, splits items at wide gaps, builds the reading grid and hands
 * the page to FindPageColumnLines, which works on a copy of the template. The document's own
 * template is changed only when the search ends, either with measured lines or with a fixed pair.
 * Each drawn page is released before the next one is drawn.
 */
#include "writers/sheet/ProposeColumnLines.h"

#include "convert/layout/AnalysePage.h"
#include "convert/layout/BuildReadingGrid.h"
#include "convert/layout/ResultList.h"
#include "convert/layout/ShouldRunOcr.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ExcelParams.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/SelectWholePage.h"
#include "convert/model/SplitTextItemAt.h"
#include "writers/sheet/ColumnRefinement.h"
#include "writers/sheet/GridItemList.h"
#include "writers/sheet/TableColumnDetection.h"
#include "writers/sheet/TableGridPasses.h"

#include <optional>
#include <utility>

namespace Vantrel::QST {

namespace {

// Stops at the first item that is not a graphic and has characters; the step limit ends the walk
// even if the list loops back on itself.
bool HasText(const S_FixedPosSize_PageContent& content) {
    std::size_t steps = 0;
    for (const S_FixedPosSize_TextItem* item = content.items; item != nullptr && steps < 10000000;
         item = item->next, ++steps) {
        if (item->length > 0 && item->isGraphic == 0) {
            return true;
        }
    }
    return false;
}

// The first run of four or more blanks from the third to the third-last character: its start
// and the character after it.
std::optional<std::pair<std::int32_t, std::int32_t>> WideGap(const S_FixedPosSize_TextItem& item) {
    const std::u16string_view text = item.Text();
    const auto n = static_cast<std::int32_t>(text.size());
    // The shortest text that can match has 8 characters: "ab", four blanks and "cd" give the pair
    // 2 and 6.
    for (std::int32_t i = 2; i + 3 <= n - 3; ++i) {
        std::int32_t end = i;
        while (end < n && text[static_cast<std::size_t>(end)] == u' ') {
            ++end;
        }
        // The last blank may be the third-last character at most, so two characters follow the run
        // and the returned end is a valid index.
        if (end - i >= 4 && end - 1 <= n - 3) {
            return std::pair{i, end};
        }
        // The character at `end` is known not to be a blank, so the loop's own increment may step
        // over it.
        i = std::max(i, end);
    }
    return std::nullopt;
}

} // namespace

void SplitItemsAtWideGaps(S_FixedPosSize_PageContent& content) {
    // A split part is looked at again; the walk ends after as many steps as there can be items.
    std::size_t steps = 2 * content.ItemCount() + 1;
    for (S_FixedPosSize_TextItem* item = content.items; item != nullptr && steps > 0;
         item = item->next, --steps) {
        // The position list must cover every character, because both ends of the gap are looked up
        // in it below.
        if (item->selected == 0 || item->isGraphic != 0 || item->length <= 7 ||
            item->xPositions.size() < static_cast<std::size_t>(item->length)) {
            continue;
        }
        const auto gap = WideGap(*item);
        if (!gap) {
            continue;
        }
        // Both positions are read before the split, which may change the item.
        const float blanksStart = item->xPositions[static_cast<std::size_t>(gap->first)];
        const float after = item->xPositions[static_cast<std::size_t>(gap->second)];
        if (!SplitTextItemAt(content, *item, after)) {
            continue;
        }
        // The first part still ends in the blanks of the gap; they are dropped and the terminator
        // is moved to the new end.
        while (item->length > 0 && item->text[static_cast<std::size_t>(item->length - 1)] == u' ') {
            --item->length;
        }
        item->text[static_cast<std::size_t>(item->length)] = u'\0';
        item->right = blanksStart;
        item->inkEnd = item->advanceEnd = item->right;
    }
}

// Needs the result list that BuildReadingGrid makes. The grid passes tidy the rows first, then the
// header gives the first columns, and the later steps sweep, merge, split and refine them down the
// table.
bool FindPageColumnLines(S_FixedPosSize_PageContent& content,
                         const ConversionOptions& options,
                         bool ocrPage,
                         ExcelParams& params) {
    if (content.result == nullptr) {
        return false;
    }
    const NumberConventions conventions = NumberConventionsOf(options);
    GridItemList grid(content, content.result);
    ClipRowItemEdges(grid);
    DropLeaderRows(grid);
    MakeRowsMonotonic(grid);
    static_cast<void>(AttachDollarSigns(grid, true, true, conventions));
    // The template has no lines yet: moved items take the next free columns.
    MergeSplitRows(grid, false);
    grid.Relink();

    S_ColumnFinderPage page;
    page.items = grid.items;
    page.page = content.page;
    page.conventions = conventions;
    page.trailingMinus = options.bTrailMinusesExcel;
    page.europeanNumbers = options.bEuropNumbers;
    page.ocrPage = ocrPage;
    S_HeaderColumns header;
    if (!FindTableColumns(page, S_Band{}, header) || header.columns.Count() == 0) {
        return false;
    }
    MarkItemsAcrossColumns(page, header);
    const std::int32_t lastRow = FindLastTableRow(page, S_Band{});
    // On a page 792 high with YHLine2 at 100, the limit is 692; a largest item top of 700 passes
    // it, and both values are set to 3.
    if (content.page != nullptr && content.page->height - params.YHLine2 < MaxItemTop(page)) {
        params.YHLine1 = 3;
        params.YHLine2 = 3;
    }
    S_RuledHeader ruled;
    // Looked for before the sweep, but applied to the intervals only after the first merge.
    const bool ruledHeader = FindRuledHeaderColumns(page, lastRow, header, ruled);
    S_ColumnIntervals final = SweepColumnIntervals(page, header, lastRow);
    MergeTotalAndEmptyColumns(page, header, lastRow, final);
    if (ruledHeader) {
        MergeRuledColumnPairs(page, ruled, lastRow, final);
    }
    SplitColumnsAtVerticalLines(page, header, final);
    // Run a second time because the split at vertical lines may have changed the columns.
    MergeTotalAndEmptyColumns(page, header, lastRow, final);
    if (!RefineColumnsAndAssign(page, header, lastRow, final) || final.Count() < 1) {
        return false;
    }
    StoreColumnLines(page, header, lastRow, final, params);
    RemoveCloseVerticalLines(params);
    // Tested after the removal of close lines, which can lower the count.
    return params.KVLines >= 1;
}

S_ProposedLines ProposeColumnLines(IConversionSource& source,
                                   const std::vector<std::int32_t>& pages) {
    // Declared before any page is drawn, so the switch is set for the drawing as well as the
    // analysis.
    const ScopedSwitch<std::uint8_t> sheetRows(g_bSpreadsheetConversion, 1);
    C_FixedPosSize_Document& document = source.Document();
    // A reference: writing to it changes the document's template directly.
    ExcelParams& params = document.excelParams;
    std::vector<std::int32_t> order = pages;
    if (order.empty()) {
        for (std::int32_t n = 1; n <= source.PageCount(); ++n) {
            order.push_back(n);
        }
    }
    S_ProposedLines proposed;
    for (const std::int32_t number : order) {
        S_FixedPosSize_PageContent* content = source.DrawPageForConversion(number);
        if (content == nullptr) {
            continue;
        }
        const bool ocr = ShouldRunOcr(document, *content);
        if (!document.options.bCalcVLinesForOCR && ocr) {
            // A page read by OCR is not measured: one column over the left half of the page.
            const std::int32_t half = content->page != nullptr ? content->page->width / 2 : 300;
            // The page width was read above, because `content` is not to be used after the
            // release. A width of 612 puts the second line at 306.
            source.ReleasePage(number);
            params.KVLines = 2;
            params.aVLines[0] = 0;
            params.aVLines[1] = half;
            params.aVLineTypes[0] = u"D";
            params.aVLineTypes[1] = u"D";
            // The search ends at this page, and `page` stays 0 since nothing was measured.
            return proposed;
        }
        // With bCalcVLinesForOCR set, neither this test nor the one above applies, and every drawn
        // page is analysed.
        if (!document.options.bCalcVLinesForOCR && !HasText(*content)) {
            source.ReleasePage(number);
            continue;
        }
        // The selection comes first because the split passes over unselected items; the split in
        // turn must precede the analysis, so that the parts are placed separately.
        SelectWholePage(*content);
        SplitItemsAtWideGaps(*content);
        // The list head is kept so that it can be put back once the result list is released and
        // before the page goes.
        S_FixedPosSize_TextItem* ownItems = content->items;
        AnalysePage(*content, number, &document);
        static_cast<void>(BuildReadingGrid(*content, &document));
        ExcelParams found = params;
        // Starts the copy without lines, so that those already in the template are not taken for a
        // result.
        found.KVLines = -1;
        const bool gave = FindPageColumnLines(*content, document.options, ocr, found);
        ReleaseResultList(*content);
        content->items = ownItems;
        source.ReleasePage(number);
        if (gave) {
            params = found;
            // The first line is moved to the left edge, so the first column begins at 0 wherever
            // its text starts.
            params.aVLines[0] = 0;
            for (std::int32_t i = 0; i < params.KVLines; ++i) {
                params.aVLineTypes[static_cast<std::size_t>(i)] = u"D";
            }
            proposed.page = number;
            return proposed;
        }
    }
    // Reached when every page was skipped or gave no columns; `page` is still 0.
    params.KVLines = 2;
    params.aVLines[0] = 0;
    params.aVLines[1] = 300;
    params.aVLineTypes[0] = u"D";
    params.aVLineTypes[1] = u"D";
    return proposed;
}

} // namespace Vantrel::QST
