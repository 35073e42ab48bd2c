/*
 * Marks what a page's conversion will take: the items in the user's areas when a selection is
 * active, otherwise each item in the page's linked list that is not flagged empty.
 */
#include "convert/model/SelectWholePage.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/UserSelection.h"

#include <cstddef>

namespace Vantrel::QST {

void SelectWholePage(S_FixedPosSize_PageContent& content) {
    // A conversion started from the viewer's selection keeps what the user selected.
    if (const std::span<const S_SelectedArea>* areas = ActiveUserSelection()) {
        // Only the pointer is tested, so an active selection with no areas also ends here and
        // wholePage stays untouched.
        MarkItemsInAreas(content, *areas);
        return;
    }
    std::size_t budget = content.ItemCount();
    for (S_FixedPosSize_TextItem* item = content.items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        item->selected = item->empty != 0 ? 0 : 1;
    }
    content.wholePage = 1;
}

} // namespace Vantrel::QST
