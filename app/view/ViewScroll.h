#pragma once

#include <cstdint>

// The page view's scroll geometry: 21 vertical positions per page (page = position / 21 + 1)
// and 21 horizontal positions (0 to 20, 10 centred). Within a page the vertical positions pan a
// page taller than the window from its top to its bottom; the horizontal ones pan a page wider
// than the window. Pure values; the view keeps one.
namespace Vantrel::QST {

inline constexpr std::int32_t kScrollUnitsPerPage = 21;
inline constexpr std::int32_t kHorizontalCentre = 10;
inline constexpr std::int32_t kHorizontalMax = 20;

enum class ViewKey { PageUp, PageDown, Home, End, Left, Right, Up, Down };

struct S_ViewScroll {
    std::int32_t scrollPos = 0;
    std::int32_t scrollMax = kScrollUnitsPerPage - 1;
    std::int32_t hScrollPos = kHorizontalCentre;
    bool pageTaller = false; // the page is taller than the window
    bool pageWider = false;  // the page is wider than the window
};

// page count x 21 - 1 (20 for a document without pages).
[[nodiscard]] std::int32_t ScrollMaxFor(std::int32_t pageCount);
// The 1-based page a position shows.
[[nodiscard]] constexpr std::int32_t PageOfScroll(std::int32_t position) {
    return position / kScrollUnitsPerPage + 1;
}
// The first position of a 1-based page.
[[nodiscard]] constexpr std::int32_t ScrollOfPage(std::int32_t page) {
    return (page - 1) * kScrollUnitsPerPage;
}

// A navigation key: true when it moved the view (a no-op at an end moves nothing).
bool ApplyViewKey(S_ViewScroll& scroll, ViewKey key);
// One wheel message: one step whatever its size, forward for a delta of 0 or less.
bool ApplyWheel(S_ViewScroll& scroll, std::int32_t delta);
// The page commands: first, previous, next and last page, kept inside the document.
bool GoToFirstPage(S_ViewScroll& scroll);
bool GoToPreviousPage(S_ViewScroll& scroll);
bool GoToNextPage(S_ViewScroll& scroll);
bool GoToLastPage(S_ViewScroll& scroll);
// Shows the top of a 1-based page (clamped to the document); true when the position changed.
bool GoToPage(S_ViewScroll& scroll, std::int32_t page);
void ClampScroll(S_ViewScroll& scroll);

} // namespace Vantrel::QST
