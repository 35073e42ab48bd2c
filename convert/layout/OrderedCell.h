#pragma once

#include <optional>
#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;
struct S_CellItems;
struct S_ResultList;

// The items of one cell ordered by left edge. items[0] is the cell's item in the result list, a
// clone of the leftmost drawn item; the other entries are drawn items, except `firstClone` (the
// clone made of the first drawn item) when that one turned out not to be leftmost.
struct S_OrderedCell {
    std::vector<S_FixedPosSize_TextItem*> items;
    S_FixedPosSize_TextItem* firstClone = nullptr;
};

// Appends a clone of the cell's first drawn item to the list and orders the cell's items left to
// right; when another item is leftmost, a clone of it takes the first clone's place in the list.
// None when the page content holds no room for the clone. The drawn items are not changed.
[[nodiscard]] std::optional<S_OrderedCell>
StartCell(S_FixedPosSize_PageContent& pageContent, S_ResultList& list, const S_CellItems& cell);

// Merges every other item of the cell into items[0], left to right, and deletes the first clone
// when it was not kept in the list.
void MergeOrderedCell(S_FixedPosSize_PageContent& pageContent, S_OrderedCell& cell);

} // namespace Vantrel::QST
