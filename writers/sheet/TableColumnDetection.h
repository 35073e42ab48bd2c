#pragma once

#include "writers/sheet/S_ColumnFinderPage.h"

#include <cstdint>

namespace Vantrel::QST {

// The header columns of a page's table and how they were found.
struct S_HeaderColumns {
    S_ColumnIntervals columns; // first/last, count len
    std::int32_t headerRow = 0;
    std::int32_t kind = 1; // 2: found by a pair of rows whose earlier row is above the header
    std::int32_t maxRowIntervals = 0;
    std::int32_t pairEarlierCount = 0; // intervals of the best pair's earlier row
    std::int32_t pairLaterCount = 0;   // and of its later row
};

// The table's header row and first column intervals from the text rows of a page: rows are
// paired with the row before them and their intervals merged; the widest plausible merge wins,
// and is then checked against the rules around the header, a lone header item, grouped numbers
// in the header and items above it that span columns. No columns (count 0) when no row pair
// gives any; false when a row or a merge reaches kMaxColumnIntervals intervals.
[[nodiscard]] bool FindTableColumns(S_ColumnFinderPage& page, S_Band band, S_HeaderColumns& out);

// Whether a candidate interval set has enough room between its intervals, or a nearby row
// (rows `rowsBack` before to 5 after `row`, from item `fromItem` on when rowsBack is 0) whose
// items are spread or fall into the intervals.
[[nodiscard]] bool PassesColumnGapTest(const S_ColumnFinderPage& page,
                                       std::size_t fromItem,
                                       const S_ColumnIntervals& set,
                                       std::int32_t row,
                                       std::int32_t rowsBack,
                                       S_Band band,
                                       double ratio);

// Marks the items after the header row that cover a whole column.
void MarkItemsAcrossColumns(S_ColumnFinderPage& page, const S_HeaderColumns& header);

// The last row of table data: the row before the last one, or the one before that when the
// second-last row names a page number (with no band, or a band reaching the page bottom).
[[nodiscard]] std::int32_t FindLastTableRow(const S_ColumnFinderPage& page, S_Band band);

// The largest top of the items that take part, or -1.
[[nodiscard]] std::int32_t MaxItemTop(const S_ColumnFinderPage& page);

// Intervals under a header ruled by horizontal lines: the largest cluster of lines among the
// header rows, kept when every data row fits them. Replaces the header columns on success.
struct S_RuledHeader {
    S_ColumnIntervals rules;
    float lineY = 0;
};
[[nodiscard]] bool FindRuledHeaderColumns(const S_ColumnFinderPage& page,
                                          std::int32_t lastRow,
                                          S_HeaderColumns& header,
                                          S_RuledHeader& ruled);

} // namespace Vantrel::QST
