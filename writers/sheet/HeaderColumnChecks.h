#pragma once

#include "writers/sheet/TableColumnDetection.h"

namespace Vantrel::QST {

// The checks that FindTableColumns runs over its best header columns of kind 2, in this order;
// each may settle the header (kind 1). Header-row items and the rows around it are the items
// that take part, are no blanks and lie in the band.

// What the scan leaves for the checks: the extent of every item it used, and the first
// horizontal line below the row above the header (lines sorted by y).
struct S_ScanExtent {
    float smallestLeft = 0;
    float largestRight = 0;
    std::int32_t ruleIndex = 0;
};

// A rule across the whole table between the row above and the header row, with the next rule
// across the table between the header row and the row below, while the row above holds fewer
// items: the header row's own item intervals are the columns.
void ConfirmRuledHeader(const S_ColumnFinderPage& page,
                        S_Band band,
                        const S_ScanExtent& extent,
                        S_HeaderColumns& header);

// A header row of one item inside column j > 0, with nothing of the row above in that column:
// columns j - 1 and j become one and the row above is the header. True when it did so (the
// checks end).
[[nodiscard]] bool
MergeSingleItemHeader(const S_ColumnFinderPage& page, S_Band band, S_HeaderColumns& header);

// With a grouped number in the header row, a number of the row below that reaches from one
// column to the end of the next joins the two, unless both hold header items.
void MergeGroupedNumberColumns(const S_ColumnFinderPage& page,
                               S_Band band,
                               S_HeaderColumns& header);

// An item of the row above the header that covers column j alone, between header items in
// columns j - 1 and j + 1, spans them: column j goes.
void RemoveSpanningColumns(const S_ColumnFinderPage& page, S_Band band, S_HeaderColumns& header);

} // namespace Vantrel::QST
