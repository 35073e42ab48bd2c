/*
 * Keeps one list of selected areas in which no area lies inside another of the same page. AddArea
 * holds to this by comparing the new area with the old ones in both directions, and the whole-page
 * methods by first removing what they replace. The range and filter methods rebuild the list from
 * nothing in page order, while the other two append, so the newest area is last.
 */
#include "app/view/C_ViewSelection.h"

#include "convert/model/ScanPageRangeText.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Bands reach this far beyond any page, so they take the page across.
constexpr double kBandReach = 30000.0;

// Lets a drag run in any direction: corners {300, 400, 100, 200} become {100, 200, 300, 400}. The
// comparisons in Holds need this order.
S_PageRect Normalised(const S_PageRect& rect) {
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
            std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

// Whether `outer` holds `inner` (same page; a whole-page area holds everything of its page).
bool Holds(const S_SelectedArea& outer, const S_SelectedArea& inner) {
    if (outer.pageNumber != inner.pageNumber) {
        return false;
    }
    if (outer.wholePage) {
        return true;
    }
    if (inner.wholePage) {
        return false;
    }
    // Shared edges count as inside, so adding the very same rectangle again is refused.
    return outer.rect.left <= inner.rect.left && outer.rect.right >= inner.rect.right &&
           outer.rect.top <= inner.rect.top && outer.rect.bottom >= inner.rect.bottom;
}

// A filter value other than 0, 1 or 2 passes no page.
bool PassesFilter(std::int64_t page, std::int32_t filter) {
    return filter == 0 || (filter == 1 && page % 2 == 1) || (filter == 2 && page % 2 == 0);
}

} // namespace

void C_ViewSelection::SelectAllPages(std::int32_t pageCount) {
    SelectFilteredPages(0, pageCount);
}

void C_ViewSelection::SelectFilteredPages(std::int32_t filter, std::int32_t pageCount) {
    areas.clear();
    for (std::int32_t page = 1; page <= pageCount; ++page) {
        if (PassesFilter(page, filter)) {
            areas.push_back(S_SelectedArea{page, true, {}});
        }
    }
}

void C_ViewSelection::SelectWholePage(std::int32_t page, std::int32_t pageCount) {
    if (page < 1 || page > pageCount) {
        return;
    }
    // Removing the page's areas first leaves it with a single entry, which moves to the end of the
    // list even if the page was already selected whole.
    std::erase_if(areas, [page](const S_SelectedArea& area) { return area.pageNumber == page; });
    areas.push_back(S_SelectedArea{page, true, {}});
}

bool C_ViewSelection::AddArea(std::int32_t page, Kind kind, const S_PageRect& rect) {
    S_SelectedArea added{page, false, Normalised(rect)};
    if (page < 1) {
        return false;
    }
    // A band's own left and right are discarded before the comparisons below, so two bands of a
    // page differ only by their rows. Bands also skip the size check, which is what lets one of no
    // height through.
    if (kind == Kind::Band) {
        added.rect.left = -kBandReach;
        added.rect.right = kBandReach;
    } else if (added.rect.right <= added.rect.left || added.rect.bottom <= added.rect.top) {
        return false;
    }
    // This test has to come before the removal. The other way round, an equal area would be erased
    // and added again, changing its place and reporting true.
    if (std::any_of(areas.begin(), areas.end(),
                    [&](const S_SelectedArea& old) { return Holds(old, added); })) {
        return false;
    }
    std::erase_if(areas, [&](const S_SelectedArea& old) { return Holds(added, old); });
    areas.push_back(added);
    return true;
}

bool C_ViewSelection::SelectPageRange(std::string_view text,
                                      std::int32_t filter,
                                      std::int32_t pageCount) {
    areas.clear();
    std::vector<std::int32_t> pages;
    // A part that starts outside the document is skipped whole, but one that only ends beyond it
    // is cut: with 6 pages, "4-100" gives 4, 5 and 6. Counting in 64 bits keeps large typed
    // numbers intact until that limit has been applied.
    ScanPageRangeText(text, [&](std::int64_t first, std::int64_t last) {
        if (first < 1 || first > pageCount) {
            return;
        }
        for (std::int64_t page = first; page <= std::min<std::int64_t>(last, pageCount); ++page) {
            if (PassesFilter(page, filter)) {
                pages.push_back(static_cast<std::int32_t>(page));
            }
        }
    });
    // Sorting comes first because unique only drops equal neighbours: "5, 1-3, 2" collects 5, 1,
    // 2, 3, 2 and ends as 1, 2, 3, 5.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    for (const std::int32_t page : pages) {
        areas.push_back(S_SelectedArea{page, true, {}});
    }
    return !areas.empty();
}

bool C_ViewSelection::HasPage(std::int32_t page) const {
    return std::any_of(areas.begin(), areas.end(),
                       [page](const S_SelectedArea& area) { return area.pageNumber == page; });
}

} // namespace Vantrel::QST
