#pragma once

#include <cstddef>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// The result list that a cell builder grows: items linked through next and prev, appended at the
// tail. The items belong to the page content; the list only links them. One thread.
struct S_ResultList {
    S_FixedPosSize_TextItem* head = nullptr;
    S_FixedPosSize_TextItem* tail = nullptr;

    void Append(S_FixedPosSize_TextItem& item);
    // Links `item` right after `after`, which is in the list.
    void InsertAfter(S_FixedPosSize_TextItem& after, S_FixedPosSize_TextItem& item);
    // Puts `replacement` where `item` is; `item` is left unlinked.
    void Replace(S_FixedPosSize_TextItem& item, S_FixedPosSize_TextItem& replacement);
    // Takes `item` out of the list.
    void Unlink(S_FixedPosSize_TextItem& item);
};

// Deletes every item of the page content's result list and leaves it empty. The walk stops after
// as many steps as the page content holds items, so a damaged (cyclic) list cannot hang it.
void ReleaseResultList(S_FixedPosSize_PageContent& pageContent);

// Takes `item` out of the page content's result list (linked through next and prev) and
// deletes it.
void DeleteResultItem(S_FixedPosSize_PageContent& pageContent, S_FixedPosSize_TextItem& item);

// Appends a clone of every selected picture of the drawing-order list, in drawing order.
void AppendSelectedPictures(S_FixedPosSize_PageContent& pageContent, S_ResultList& list);

// Clones `source` into an item of the page content, not linked into any list; null when the
// page content holds no room for another item.
[[nodiscard]] S_FixedPosSize_TextItem* CloneItem(S_FixedPosSize_PageContent& pageContent,
                                                 const S_FixedPosSize_TextItem& source);

} // namespace Vantrel::QST
