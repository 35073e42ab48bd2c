/*
 * Holds a page's linked items in a vector so that they can be moved or dropped by index, then
 * writes that order back. Changes to the vector leave the list's links alone, so Relink must run
 * before anything walks the list again.
 */
#include "writers/sheet/GridItemList.h"

#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

GridItemList::GridItemList(S_FixedPosSize_PageContent& content, S_FixedPosSize_TextItem*& head)
    : content(content), head(head) {
    std::size_t left = content.ItemCount();
    for (S_FixedPosSize_TextItem* item = head; item != nullptr && left > 0;
         item = item->next, --left) {
        items.push_back(item);
    }
}

void GridItemList::Delete(std::size_t index) {
    S_FixedPosSize_TextItem* item = items[index];
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    // Read before the item is freed; after the first item goes, the head stays null until Relink
    // sets it from the vector.
    S_FixedPosSize_TextItem* const keptHead = head == item ? nullptr : head;
    content.DeleteTextItem(item);
    head = keptHead;
}

void GridItemList::Relink() {
    S_FixedPosSize_TextItem* previous = nullptr;
    for (S_FixedPosSize_TextItem* item : items) {
        item->prev = previous;
        if (previous != nullptr) {
            previous->next = item;
        }
        previous = item;
    }
    if (previous != nullptr) {
        previous->next = nullptr;
    }
    head = items.empty() ? nullptr : items.front();
}

bool TakesPart(const S_FixedPosSize_TextItem& item) {
    return item.selected != 0 && item.isGraphic == 0;
}

} // namespace Vantrel::QST
