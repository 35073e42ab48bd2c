/*
 * Keeps the user's selected areas for a conversion run and applies them to a page's text items.
 * Scopes form a stack through their `previous` pointers, with `active` naming the innermost one.
 * Marking does not read `active`; it works on the areas its caller passes in.
 */
#include "convert/model/UserSelection.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// Points into the innermost living ScopedUserSelection, and is null when there is none.
const std::span<const S_SelectedArea>* active = nullptr;

bool Overlaps(const S_FixedPosSize_TextItem& item, const S_PageRect& rect) {
    const double left = std::min(rect.left, rect.right);
    const double right = std::max(rect.left, rect.right);
    const double top = std::min(rect.top, rect.bottom);
    const double bottom = std::max(rect.top, rect.bottom);
    // An infinite edge rejects the whole rectangle, so a band across the page needs large finite
    // numbers instead.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) ||
        !std::isfinite(bottom)) {
        return false;
    }
    const double itemLeft = std::min(item.left, item.right);
    const double itemRight = std::max(item.left, item.right);
    const double itemTop = std::min(item.top, item.baseline);
    const double itemBottom = std::max(item.top, item.baseline);
    return itemTop < bottom && itemBottom > top && itemLeft < right && left < itemRight;
}

} // namespace

ScopedUserSelection::ScopedUserSelection(std::span<const S_SelectedArea> areas)
    : previous(active), areas(areas) {
    // `this->` matters: the plain name is the constructor's parameter, which is gone once the
    // constructor returns.
    active = &this->areas;
}

ScopedUserSelection::~ScopedUserSelection() {
    // Right only if scopes end in the reverse order of their creation, as local variables do.
    active = previous;
}

const std::span<const S_SelectedArea>* ActiveUserSelection() {
    return active;
}

void MarkItemsInAreas(S_FixedPosSize_PageContent& content, std::span<const S_SelectedArea> areas) {
    // -1 stands for content that has no page.
    const std::int32_t page = content.page != nullptr ? content.page->pageNumber : -1;
    const bool whole = std::any_of(areas.begin(), areas.end(), [page](const S_SelectedArea& a) {
        return a.pageNumber == page && a.wholePage;
    });
    // Limits the walk to the number of items, so it ends even if the `next` links form a loop.
    std::size_t budget = content.ItemCount();
    for (S_FixedPosSize_TextItem* item = content.items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        bool take = false;
        if (item->empty == 0) {
            take = whole || std::any_of(areas.begin(), areas.end(), [&](const S_SelectedArea& a) {
                       return a.pageNumber == page && !a.wholePage && Overlaps(*item, a.rect);
                   });
        }
        // Written for items that are not taken too, so marks from an earlier selection do not
        // survive.
        item->selected = take ? 1 : 0;
    }
    content.wholePage = whole ? 1 : 0;
}

std::vector<std::int32_t> PagesOfAreas(std::span<const S_SelectedArea> areas) {
    std::vector<std::int32_t> pages;
    pages.reserve(areas.size());
    for (const S_SelectedArea& area : areas) {
        pages.push_back(area.pageNumber);
    }
    // `unique` drops only adjacent repeats, so pages 5, 2, 5 must first become 2, 5, 5 to end as
    // 2, 5.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

} // namespace Vantrel::QST
