/*
 * Turns navigation keys, wheel messages and page commands into changes of a scroll state, and
 * tells the caller whether anything moved. Vertical moves all end in MoveTo, which clamps the
 * target and compares it with the current position. The maximum and the two flags for a page
 * larger than the window are read here but never set, so the caller must have them up to date
 * first.
 */
#include "app/view/ViewScroll.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Moves to `target` when it differs; true when it did.
bool MoveTo(S_ViewScroll& scroll, std::int32_t target) {
    // Needs a scrollMax of at least 0, which ScrollMaxFor ensures.
    target = std::clamp(target, 0, scroll.scrollMax);
    if (target == scroll.scrollPos) {
        return false;
    }
    scroll.scrollPos = target;
    return true;
}

// Rounds down to the top of the current page, s. On a tall page, 30 goes to the top, 21, and from
// there to 20, the bottom of the page before. On a page that fits, 30 goes straight to 20; on the
// first page the target -1 is clamped to 0.
bool PageUp(S_ViewScroll& scroll) {
    const std::int32_t p = scroll.scrollPos;
    if (p == 0) {
        return false;
    }
    const std::int32_t s = (p / kScrollUnitsPerPage) * kScrollUnitsPerPage;
    if (scroll.pageTaller) {
        return MoveTo(scroll, p == s ? p - 1 : s);
    }
    return MoveTo(scroll, s - 1);
}

// The mirror of PageUp: on a tall page 30 goes to the bottom, 41, then to 42, the next page's top.
// On a page that fits it goes to 42 at once. On the last page the target is clamped to scrollMax.
bool PageDown(S_ViewScroll& scroll) {
    const std::int32_t p = scroll.scrollPos;
    if (p >= scroll.scrollMax) {
        return false;
    }
    const std::int32_t s = (p / kScrollUnitsPerPage) * kScrollUnitsPerPage;
    if (scroll.pageTaller) {
        const std::int32_t bottom = s + kScrollUnitsPerPage - 1;
        return MoveTo(scroll, p == bottom ? p + 1 : bottom);
    }
    return MoveTo(scroll, s + kScrollUnitsPerPage);
}

// A step past either edge is refused rather than clamped; with steps of one unit the edges 0 and
// 20 are still reached.
bool Horizontal(S_ViewScroll& scroll, std::int32_t step) {
    const std::int32_t target = scroll.hScrollPos + step;
    if (!scroll.pageWider || target < 0 || target > kHorizontalMax) {
        return false;
    }
    scroll.hScrollPos = target;
    return true;
}

bool Vertical(S_ViewScroll& scroll, bool forward) {
    if (forward ? scroll.scrollPos >= scroll.scrollMax : scroll.scrollPos <= 0) {
        return false;
    }
    // A page that fits moves by a whole page and keeps its offset, 5 to 26; near the ends MoveTo
    // cuts the step short.
    const std::int32_t step = scroll.pageTaller ? 1 : kScrollUnitsPerPage;
    return MoveTo(scroll, scroll.scrollPos + (forward ? step : -step));
}

} // namespace

std::int32_t ScrollMaxFor(std::int32_t pageCount) {
    // Counting at least one page keeps the maximum from becoming -1, which would put std::clamp's
    // upper bound below its lower one.
    return std::max(pageCount, 1) * kScrollUnitsPerPage - 1;
}

void ClampScroll(S_ViewScroll& scroll) {
    scroll.scrollPos = std::clamp(scroll.scrollPos, 0, scroll.scrollMax);
    scroll.hScrollPos = std::clamp(scroll.hScrollPos, 0, kHorizontalMax);
}

bool ApplyViewKey(S_ViewScroll& scroll, ViewKey key) {
    switch (key) {
    case ViewKey::PageUp:
        return PageUp(scroll);
    case ViewKey::PageDown:
        return PageDown(scroll);
    case ViewKey::End:
        // Goes to the top of the last page, and only from before it: with 3 pages the target is
        // 42, and a position of 50 stays where it is.
        return scroll.scrollPos < scroll.scrollMax - (kScrollUnitsPerPage - 1) &&
               MoveTo(scroll, scroll.scrollMax - (kScrollUnitsPerPage - 1));
    case ViewKey::Home:
        // Does nothing within the first page, unlike GoToFirstPage, which also returns from its
        // lower part to the top.
        return scroll.scrollPos >= kScrollUnitsPerPage && MoveTo(scroll, 0);
    case ViewKey::Left:
        return Horizontal(scroll, -1);
    case ViewKey::Right:
        return Horizontal(scroll, 1);
    case ViewKey::Up:
        return Vertical(scroll, false);
    case ViewKey::Down:
        return Vertical(scroll, true);
    }
    return false;
}

bool ApplyWheel(S_ViewScroll& scroll, std::int32_t delta) {
    return Vertical(scroll, delta <= 0);
}

bool GoToFirstPage(S_ViewScroll& scroll) {
    return MoveTo(scroll, 0);
}

bool GoToPreviousPage(S_ViewScroll& scroll) {
    const std::int32_t page = PageOfScroll(scroll.scrollPos);
    // Works on page numbers, so it lands on the top of the page before from anywhere in the
    // current one.
    return page > 1 && MoveTo(scroll, ScrollOfPage(page - 1));
}

bool GoToNextPage(S_ViewScroll& scroll) {
    const std::int32_t page = PageOfScroll(scroll.scrollPos);
    return page < PageOfScroll(scroll.scrollMax) && MoveTo(scroll, ScrollOfPage(page + 1));
}

bool GoToLastPage(S_ViewScroll& scroll) {
    // Unlike the End key, this also moves back up to the top when the view is further down the
    // last page.
    return MoveTo(scroll, scroll.scrollMax - (kScrollUnitsPerPage - 1));
}

bool GoToPage(S_ViewScroll& scroll, std::int32_t page) {
    const std::int32_t last = PageOfScroll(scroll.scrollMax);
    // The page is clamped before it is turned into a position, so a huge number cannot overflow
    // the multiplication. Page 99 of 3 gives position 42.
    return MoveTo(scroll, ScrollOfPage(std::clamp(page, 1, last)));
}

} // namespace Vantrel::QST
