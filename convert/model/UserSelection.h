#pragma once

#include "convert/model/PageGeometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// One area of a user's selection in the viewer: a whole page, or a rectangle of a page in the
// page content's units (display points, origin top-left, y down). A row band is a rectangle
// that spans the page across.
struct S_SelectedArea {
    std::int32_t pageNumber = 0;
    bool wholePage = true;
    S_PageRect rect;
};

// Puts a user's selection in force for a conversion run: while it lives, a page that a writer
// selects whole (SelectWholePage) keeps only the items that meet its areas, and a page with
// no area keeps none. Nested scopes restore the outer one; the areas are borrowed and must
// outlive the scope. One thread, like the switches.
class ScopedUserSelection {
  public:
    explicit ScopedUserSelection(std::span<const S_SelectedArea> areas);
    ~ScopedUserSelection();
    ScopedUserSelection(const ScopedUserSelection&) = delete;
    ScopedUserSelection& operator=(const ScopedUserSelection&) = delete;

  private:
    const std::span<const S_SelectedArea>* previous;
    std::span<const S_SelectedArea> areas;
};

// The areas in force; null while no user selection is.
[[nodiscard]] const std::span<const S_SelectedArea>* ActiveUserSelection();

// Marks the items of the page that the areas take: every non-empty item of a page with a
// whole-page area (then `wholePage` is set), else the non-empty items whose boxes overlap one
// of the page's rectangles (touching edges do not count). Other items are unmarked.
void MarkItemsInAreas(S_FixedPosSize_PageContent& content, std::span<const S_SelectedArea> areas);

// The distinct pages of the areas, ascending.
[[nodiscard]] std::vector<std::int32_t> PagesOfAreas(std::span<const S_SelectedArea> areas);

} // namespace Vantrel::QST
