#pragma once

#include "writers/sheet/TableColumnDetection.h"

namespace Vantrel::QST {

struct ExcelParams;

// The second half of the column finder: from the header columns (TableColumnDetection) to the
// final column intervals of a page, the columns of its data items and the column lines of a
// custom template. `final` holds at most kMaxColumnIntervals intervals. Counted items take
// part, lie in the rows given, do not run across columns and are not left out
// (S_ColumnFinderPage::Counted). The refinement rows run from the header row (kind 1) or the
// row above it (kind 2) to lastRow.

// Final intervals swept from left to right over the data items (after the header row up to
// lastRow) and the header columns, each grown until nothing ends inside it.
[[nodiscard]] S_ColumnIntervals SweepColumnIntervals(const S_ColumnFinderPage& page,
                                                     const S_HeaderColumns& header,
                                                     std::int32_t lastRow);

// Empty columns, columns of total labels and a single item that continues its left neighbour's
// single item (the two are joined) are merged into the column on their left.
void MergeTotalAndEmptyColumns(S_ColumnFinderPage& page,
                               const S_HeaderColumns& header,
                               std::int32_t lastRow,
                               S_ColumnIntervals& final);

// Two final columns under one header rule become one, unless a row holds items in both; a row
// with two items under one rule ends the merging.
void MergeRuledColumnPairs(const S_ColumnFinderPage& page,
                           const S_RuledHeader& ruled,
                           std::int32_t lastRow,
                           S_ColumnIntervals& final);

// New columns where vertical ruling lines cut a final column, or stand before or after it with
// a header column on their far side.
void SplitColumnsAtVerticalLines(const S_ColumnFinderPage& page,
                                 const S_HeaderColumns& header,
                                 S_ColumnIntervals& final);

// Splits final columns into the sub-columns that their fullest data row or their header shows,
// merges stray ones into their left neighbour, numbers the items of each column (from 1) and
// widens columns over the items after the table that start in them. False when more than
// kMaxColumnIntervals columns would result.
[[nodiscard]] bool RefineColumnsAndAssign(S_ColumnFinderPage& page,
                                          S_HeaderColumns& header,
                                          std::int32_t lastRow,
                                          S_ColumnIntervals& final);

// Column k split into the sub-columns of its fullest row among rows r1..r2 (items within
// [a, b] whose middle lies in the column). True when it was split.
[[nodiscard]] bool SplitColumnBySubColumns(const S_ColumnFinderPage& page,
                                           std::int32_t k,
                                           float a,
                                           float b,
                                           std::int32_t r1,
                                           std::int32_t r2,
                                           S_ColumnIntervals& final);

// The number items of rows r1..r2 that start before x1 and end after x2.
[[nodiscard]] std::int32_t CountNumbersAcrossGap(
    const S_ColumnFinderPage& page, std::int32_t r1, float x1, float x2, std::int32_t r2);

// Moves the edges between columns a..e towards the place in each gap that the fewest counted
// items of rows r1..r2 cross (at most 100 places looked at).
void PlaceBoundariesInGaps(const S_ColumnFinderPage& page,
                           std::int32_t a,
                           std::int32_t e,
                           std::int32_t r1,
                           std::int32_t r2,
                           S_ColumnIntervals& final);

// The x of a long vertical ruling line (over 200 long) in [from, to] when the lines there agree
// within 2; `x` unchanged otherwise. Reads the rules in the order they are stored.
void SnapToVerticalLine(const S_ColumnFinderPage& page, float from, float to, std::int32_t& x);

// Writes the column count and the line that opens each column into the template: line 0 at 0,
// each other line in the middle of its gap, moved right past items it would cut near their end
// and onto a vertical ruling line in the gap.
void StoreColumnLines(const S_ColumnFinderPage& page,
                      const S_HeaderColumns& header,
                      std::int32_t lastRow,
                      const S_ColumnIntervals& final,
                      ExcelParams& params);

// Removes each line that lies at most 1 after the line before it.
void RemoveCloseVerticalLines(ExcelParams& params);

} // namespace Vantrel::QST
