#pragma once

#include <cstdint>
#include <span>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// Marks where paragraphs end inside one column of a column zone, which has no paragraph marks
// of its own: walking the column's items from `first` in list order, line by line, it sets the
// paragraph-end mark on the last item of every line after which a new paragraph begins, judged
// by the shape of the lines (an indented first line, a wide gap inside a line, a line much
// shorter or longer than its neighbour, a line gap that grows or shrinks by more than 44 %, a
// change of font size or font, a dotted leader). Items of other columns and zones are passed
// over. The walk may start again at an earlier line a bounded number of times. One thread.
void MarkZoneParagraphEnds(S_FixedPosSize_TextItem* first, std::int32_t column, std::int32_t zone);

// The same walk over a column's items already gathered in list order (each column of a page
// gathered once, so that a page of many zones is walked in time proportional to its items).
void MarkZoneParagraphEnds(std::span<S_FixedPosSize_TextItem* const> columnItems);

} // namespace Vantrel::QST
