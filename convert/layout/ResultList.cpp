/*
 * Relinks and deletes text items in doubly linked lists. S_ResultList only changes links and keeps
 * head and tail right when an end is touched; the free functions work with the page content, which
 * owns the items and is where clones are made and deletions happen.
 */
#include "convert/layout/ResultList.h"

#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

// The item's old links are overwritten, so it must not be in a list at this point.
void S_ResultList::Append(S_FixedPosSize_TextItem& item) {
    item.prev = tail;
    item.next = nullptr;
    (tail != nullptr ? tail->next : head) = &item;
    tail = &item;
}

void S_ResultList::InsertAfter(S_FixedPosSize_TextItem& after, S_FixedPosSize_TextItem& item) {
    item.prev = &after;
    // Taken before after.next is overwritten below, or the rest of the list would be lost.
    item.next = after.next;
    (after.next != nullptr ? after.next->prev : tail) = &item;
    after.next = &item;
}

void S_ResultList::Replace(S_FixedPosSize_TextItem& item, S_FixedPosSize_TextItem& replacement) {
    replacement.prev = item.prev;
    replacement.next = item.next;
    (item.prev != nullptr ? item.prev->next : head) = &replacement;
    (item.next != nullptr ? item.next->prev : tail) = &replacement;
    // Cleared last, because the two lines above still find the neighbours through these links.
    item.prev = item.next = nullptr;
}

// The item must be in this list: with both links null, head and tail both become null, which is
// right only for a sole item.
void S_ResultList::Unlink(S_FixedPosSize_TextItem& item) {
    (item.prev != nullptr ? item.prev->next : head) = item.next;
    (item.next != nullptr ? item.next->prev : tail) = item.prev;
    item.prev = item.next = nullptr;
}

void ReleaseResultList(S_FixedPosSize_PageContent& pageContent) {
    S_FixedPosSize_TextItem* item = pageContent.result;
    // Cleared before the walk, so the list reads as empty on every way out, the early return
    // included.
    pageContent.result = nullptr;
    for (std::size_t left = pageContent.ItemCount(); item != nullptr && left > 0; --left) {
        S_FixedPosSize_TextItem* const next = item->next;
        if (!pageContent.OwnsItem(item)) {
            return;
        }
        pageContent.DeleteTextItem(item);
        item = next;
    }
}

// Only the neighbours and pageContent.result are mended. An S_ResultList whose head or tail is
// this item would keep pointing at it.
void DeleteResultItem(S_FixedPosSize_PageContent& pageContent, S_FixedPosSize_TextItem& item) {
    if (item.prev != nullptr) {
        item.prev->next = item.next;
    } else if (pageContent.result == &item) {
        pageContent.result = item.next;
    }
    if (item.next != nullptr) {
        item.next->prev = item.prev;
    }
    pageContent.DeleteTextItem(&item);
}

void AppendSelectedPictures(S_FixedPosSize_PageContent& pageContent, S_ResultList& list) {
    const S_FixedPosSize_TextItem* item = pageContent.items;
    // The limit is read before the first clone is adopted, so the clones do not lengthen the walk.
    for (std::size_t left = pageContent.ItemCount(); item != nullptr && left > 0; --left) {
        if (item->selected != 0 && item->isGraphic != 0) {
            if (S_FixedPosSize_TextItem* clone = CloneItem(pageContent, *item)) {
                list.Append(*clone);
            }
        }
        item = item->next;
    }
}

S_FixedPosSize_TextItem* CloneItem(S_FixedPosSize_PageContent& pageContent,
                                   const S_FixedPosSize_TextItem& source) {
    S_FixedPosSize_TextItem* clone = pageContent.AdoptItem(source.Clone());
    if (clone != nullptr) {
        // The clone must not carry links into the source's list.
        clone->next = clone->prev = nullptr;
    }
    return clone;
}

} // namespace Vantrel::QST
