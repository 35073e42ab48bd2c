// The row lines of a custom Excel conversion computed by one of its three rules.
#include "writers/sheet/CustomRowLines.h"

#include "convert/layout/AnalysePage.h"
#include "convert/layout/BuildReadingGrid.h"
#include "convert/layout/ResultList.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/SelectWholePage.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

constexpr std::size_t kMaxLines =
    static_cast<std::size_t>(C_Minimal_4_Conversion_PageTreeNode_or_Page::kMaxRowLines);

// Cuts toward zero, so callers that want rounding add 0.5 first: 104.7 + 0.5 gives 105.
std::int32_t Truncate(double value) {
    return static_cast<std::int32_t>(value);
}

// The page's items in reading order after the analysis.
std::vector<S_GridRowItem> ReadingOrderItems(S_FixedPosSize_PageContent& content,
                                             std::int32_t pageNumber,
                                             C_FixedPosSize_Document& document) {
    SelectWholePage(content);
    // Keeps the head of the page's own item list so that it can be put back once the grid's
    // results are released.
    S_FixedPosSize_TextItem* ownItems = content.items;
    AnalysePage(content, pageNumber, &document);
    std::vector<S_GridRowItem> items;
    for (const S_FixedPosSize_TextItem* item = BuildReadingGrid(content, &document);
         item != nullptr; item = item->next) {
        // Copies plain numbers, with the baseline as the bottom, so the returned items do not
        // depend on the list released below.
        items.push_back({item->row, item->column, item->top, item->baseline});
    }
    ReleaseResultList(content);
    content.items = ownItems;
    return items;
}

} // namespace

// Works in one pass and changes only the last line; a line is final once the next row has started.
// Rows count from 1, so items with row 0 or -1 give no line. A jump in row numbers, say from 1 to
// 4, still adds just one line.
std::vector<std::int32_t> StandardRowLines(std::span<const S_GridRowItem> items) {
    std::vector<std::int32_t> lines;
    std::int32_t lastRow = 0;
    for (const S_GridRowItem& item : items) {
        if (item.row > lastRow && lines.size() < kMaxLines) {
            // Runs before the new line is added, while the last line is still that of the row
            // above. With a line at 105 and a top at 121 it becomes (105 + 121) * 0.5 = 113.
            if (!lines.empty() && item.top >= lines.back()) {
                lines.back() = Truncate((lines.back() + item.top) * 0.5);
            }
            lines.push_back(Truncate(item.bottom + 0.5));
            // Moves only upward, so a later item of a smaller row matches neither branch. At the
            // line limit it stays put, and items of the last accepted row can still lower their
            // line.
            lastRow = item.row;
        } else if (item.row == lastRow && !lines.empty() && item.bottom > lines.back()) {
            lines.back() = Truncate(item.bottom + 0.5);
        }
    }
    return lines;
}

// Lines keep the order of the items and are not merged: two items of the column in one grid row
// give two lines. A column without items gives an empty list.
std::vector<std::int32_t> KeyColumnRowLines(std::span<const S_GridRowItem> items,
                                            std::int32_t column) {
    std::vector<std::int32_t> lines;
    for (const S_GridRowItem& item : items) {
        if (item.column == column && lines.size() < kMaxLines) {
            lines.push_back(Truncate(item.top));
        }
    }
    return lines;
}

std::vector<std::int32_t> DocumentRowLines(C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    std::vector<std::int32_t> lines;
    if (page.RuleTables() == nullptr) {
        return lines;
    }
    // Sorts the page's own rules before they are read, so the lines come out in ascending y.
    SortHorizontalLines(page);
    const std::int32_t count = std::min(page.hRuleCount, static_cast<std::int32_t>(kMaxLines));
    for (const S_CapturedHRule& rule : page.CaptureRuleTables().hRules.First(count)) {
        lines.push_back(Truncate(rule.y));
    }
    return lines;
}

std::int32_t CalculateRowLines(IConversionSource& source,
                               RowLineRule rule,
                               std::int32_t keyColumn,
                               const std::function<bool(std::int32_t page)>& pageDone) {
    // The switch stays on for the whole run and gets its former value back on every way out of the
    // function.
    const ScopedSwitch<std::uint8_t> sheetRows(g_bSpreadsheetConversion, 1);
    C_FixedPosSize_Document& document = source.Document();
    std::int32_t done = 0;
    for (std::int32_t number = 1; number <= source.PageCount(); ++number) {
        S_FixedPosSize_PageContent* content = source.DrawPageForConversion(number);
        // A page that cannot be drawn ends the run instead of being skipped. It is released but
        // not counted, and the pages before it keep their lines.
        if (content == nullptr || content->page == nullptr) {
            source.ReleasePage(number);
            break;
        }
        C_Minimal_4_Conversion_PageTreeNode_or_Page& page = *content->page;
        std::vector<std::int32_t> lines;
        // The document's own lines come from the captured rules, so this case needs no text
        // analysis.
        if (rule == RowLineRule::DocumentLines) {
            lines = DocumentRowLines(page);
        } else {
            const std::vector<S_GridRowItem> items = ReadingOrderItems(*content, number, document);
            lines = rule == RowLineRule::Standard ? StandardRowLines(items)
                                                  : KeyColumnRowLines(items, keyColumn);
        }
        // The lines have to be stored before the release, while the reference to the drawn page is
        // still in use.
        static_cast<void>(page.SetRowLines(std::move(lines)));
        source.ReleasePage(number);
        ++done;
        // The page is already released and counted here, so a stop after page 1 returns 1. With an
        // empty callback the run goes on to the last page.
        if (pageDone && !pageDone(number)) {
            break;
        }
    }
    return done;
}

} // namespace Vantrel::QST
