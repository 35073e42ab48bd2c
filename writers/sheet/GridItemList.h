#pragma once

#include <cstddef>
#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// A page's item list (the result list in reading order, or the drawing-order list) held as a
// vector while the table grid passes move and join items; Relink writes the order back into
// the items' links and the list head. The page content owns the items; deleting one here frees
// it through the page content. The walk that collects the list stops after as many steps as the
// page content holds items, so a cyclic list ends. One thread.
class GridItemList {
  public:
    GridItemList(S_FixedPosSize_PageContent& content, S_FixedPosSize_TextItem*& head);

    // Takes the item at `index` out of the list and frees it.
    void Delete(std::size_t index);
    // Links the items in vector order and sets the head.
    void Relink();

    std::vector<S_FixedPosSize_TextItem*> items;

  private:
    S_FixedPosSize_PageContent& content;
    S_FixedPosSize_TextItem*& head;
};

// Selected and not a picture: the items the grid passes work on.
[[nodiscard]] bool TakesPart(const S_FixedPosSize_TextItem& item);

} // namespace Vantrel::QST
