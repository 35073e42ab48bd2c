#pragma once

#include "convert/model/NumberRecognition.h"

#include <cstdint>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;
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

// With the document's column template (line i between grid columns i and i + 1, moved by
// `shift` on this page), texts that the analysis put one column right of where they belong go
// back: texts of column i + 1 that start where the texts of column i start, or texts that the
// line cuts and that start with a cut text of column i. Numbers stay. Nothing without lines.
void AlignTextColumnsToTemplate(GridItemList& list,
                                const C_Minimal_4_Conversion_Document& document,
                                std::int32_t shift);
// A number that ends its row's part up to column i + 1 goes from column i to column i + 1 when
// a number of that column in about its font size ends where it ends (right-aligned numbers
// belong together). Nothing without template lines.
void MoveAlignedNumbersRight(GridItemList& list, const C_Minimal_4_Conversion_Document& document);

} // namespace Vantrel::QST
