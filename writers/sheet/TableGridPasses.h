#pragma once

#include "convert/model/NumberRecognition.h"

namespace Vantrel::QST {

class GridItemList;

// The clean-up passes that a page's reading grid goes through before the spreadsheet
// conversion writes one cell per item (rows and columns from 1; items that are selected and not
// pictures take part). They work in list order (row by row, left to right) and change rows,
// columns, the selected flag, edges and texts; only the joins of AttachDollarSigns and
// MergeSplitRows free items. One thread.

// Leader characters: ",", "-", "." and "_".
[[nodiscard]] bool IsLeaderChar(char16_t c);

// "$" signs that stand apart before an amount. With `hide` (before the analysis, on the
// drawing-order list) the sign is deselected and the amount flagged (dollarPrefix); without it
// the sign item takes the amount in (the amount item is freed), and a flagged amount gets its
// "$" back in front. `anyFollower` accepts any next item, not only a number. Returns the number
// of signs handled.
int AttachDollarSigns(GridItemList& list,
                      bool hide,
                      bool anyFollower,
                      NumberConventions conventions);

// Deselects rows made only of leader characters and closes the gaps in the row numbers.
void DropLeaderRows(GridItemList& list);
// Removes leading "." characters of items that begin with "..".
void StripLeadingDots(GridItemList& list);
// Ends each item 0.1 before the next item of its row.
void ClipRowItemEdges(GridItemList& list);
// Row numbers never fall along the list.
void MakeRowsMonotonic(GridItemList& list);
// Merges a row into the row above when its line lies less than 0.6 font sizes below and no
// item of the two rows overlaps another horizontally; the moved items take the next free
// columns of the row (`templateColumns` false) or join the item of their column (true).
void MergeSplitRows(GridItemList& list, bool templateColumns);
// Re-splits two neighbouring columns whose extents overlap at the widest gap between them.
void SplitOverlappingColumns(GridItemList& list);

} // namespace Vantrel::QST
