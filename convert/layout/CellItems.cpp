/*
 * Turns the page content's linked list of items into a list of cells with their items. The visible
 * analysed items inside the grid are collected first, then sorted by cell, then cut into runs of
 * equal row and column. The cells hold pointers to the page content's own items, so they are
 * usable only as long as those items live.
 */
#include "convert/layout/CellItems.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/layout/C_LayoutReporter.h"
#include "convert/layout/S_LayoutLimits.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

constexpr std::uint32_t kTooManyItemsInCell = 56;
constexpr Vantrel::QSR::TMessageSeverity kWarning = 2;

// The items that lie in a cell of the grid, in drawing order. Analysed items numbered outside
// it (a damaged analysis) are left out, with one log line.
std::vector<S_FixedPosSize_TextItem*> ItemsInGrid(S_FixedPosSize_PageContent& pageContent,
                                                  std::int32_t maxRow,
                                                  std::int32_t maxColumn,
                                                  C_LayoutReporter& reporter) {
    std::vector<S_FixedPosSize_TextItem*> found;
    S_FixedPosSize_TextItem* item = pageContent.items;
    // The item count bounds the walk, so a damaged list that loops back on itself still ends.
    for (std::size_t left = pageContent.ItemCount(); item != nullptr && left > 0; --left) {
        // Tested before the grid check, so that items the analysis passed over do not set off the
        // log line about stray positions.
        if (!IsVisibleAnalysedItem(*item)) {
            item = item->next;
            continue;
        }
        if (item->row >= 1 && item->row <= maxRow && item->column >= 1 &&
            item->column <= maxColumn) {
            found.push_back(item);
        } else {
            reporter.LogLimitOnce("layout: items outside the page's rows and columns left out");
        }
        item = item->next;
    }
    return found;
}

bool SameCell(const S_FixedPosSize_TextItem& a, const S_FixedPosSize_TextItem& b) {
    return a.row == b.row && a.column == b.column;
}

} // namespace

std::vector<S_CellItems> GatherCells(S_FixedPosSize_PageContent& pageContent,
                                     std::int32_t maxRow,
                                     std::int32_t maxColumn,
                                     C_LayoutReporter& reporter) {
    std::vector<S_FixedPosSize_TextItem*> found =
        ItemsInGrid(pageContent, maxRow, maxColumn, reporter);
    // Row-major cell order; within a cell the drawing order stays.
    std::stable_sort(found.begin(), found.end(), [](const auto* a, const auto* b) {
        return a->row != b->row ? a->row < b->row : a->column < b->column;
    });
    std::vector<S_CellItems> cells;
    for (S_FixedPosSize_TextItem* item : found) {
        // After sorting, a cell's items are adjacent, so comparing with the last cell is enough.
        // Its front item exists because a new cell receives the item that opened it, given a limit
        // of at least one.
        if (cells.empty() || !SameCell(*cells.back().items.front(), *item)) {
            cells.push_back({item->row, item->column, {}});
        }
        std::vector<S_FixedPosSize_TextItem*>& items = cells.back().items;
        // A full cell stays the last one, so its surplus items end up here one by one, and the
        // loop carries on to the following cells.
        if (items.size() >= static_cast<std::size_t>(S_LayoutLimits::kMaxItemsPerCell)) {
            reporter.ReportOnce(kTooManyItemsInCell, kWarning);
            continue;
        }
        items.push_back(item);
    }
    return cells;
}

} // namespace Vantrel::QST
