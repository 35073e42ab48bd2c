/*
 * Takes text items out of a page's linked list, with or without freeing them. A neighbour or the
 * head is changed only if it still points at the item, so a stale link in the item cannot cut the
 * list elsewhere.
 */
#include "convert/model/UnlinkTextItem.h"

#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

void UnlinkTextItem(S_FixedPosSize_PageContent& pageContent, S_FixedPosSize_TextItem& item) {
    S_FixedPosSize_TextItem* const before = item.prev;
    S_FixedPosSize_TextItem* const after = item.next;
    if (before != nullptr && before->next == &item) {
        before->next = after;
    }
    if (pageContent.items == &item) {
        pageContent.items = after;
    }
    if (after != nullptr) {
        if (after->prev == &item) {
            after->prev = before;
        }
        if (after->lookBack == &item) {
            after->lookBack = item.lookBack;
        }
    }
    item.next = item.prev = item.lookBack = nullptr;
}

void RemoveTextItem(S_FixedPosSize_PageContent& pageContent, S_FixedPosSize_TextItem& item) {
    // Must come before the delete, since unlinking reads and clears the item's own pointers.
    UnlinkTextItem(pageContent, item);
    pageContent.DeleteTextItem(&item);
}

} // namespace Vantrel::QST
