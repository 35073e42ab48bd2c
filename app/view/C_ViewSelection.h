#pragma once

#include "convert/model/UserSelection.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

// How a conversion panel picks what is converted: the areas the user selected on the pages,
// whole pages of a kind (all, odd, even), or a typed page range.
enum class PageSelectionMode { SelectedArea, Pages, PageRange };

// What the user selected in one document for its conversions: areas of pages (whole pages, row
// bands, rectangles, in display points) in the order they were added, and the page-selection
// state the conversion panels show for this document. A new area inside one of its page is
// dropped; areas inside a new one are removed. A plain value; one thread.
class C_ViewSelection {
  public:
    // Row band (the page across) or dragged rectangle.
    enum class Kind { Band = 1, Rectangle = 3 };

    void Clear() { areas.clear(); }
    // One whole-page area for every page from 1 to pageCount.
    void SelectAllPages(std::int32_t pageCount);
    // The page's areas replaced by one whole-page area (nothing for a page outside 1..count).
    void SelectWholePage(std::int32_t page, std::int32_t pageCount);
    // Adds a band (from top to bottom, across the page; a click makes a band of no height,
    // which still takes the line under it) or a rectangle (one without width or height adds
    // nothing). False when nothing was added.
    bool AddArea(std::int32_t page, Kind kind, const S_PageRect& rect);
    // Selects the pages of a typed range that pass the filter (0 all, 1 odd, 2 even) as whole
    // pages, after clearing; false (and nothing selected) when the text names no such page.
    bool SelectPageRange(std::string_view text, std::int32_t filter, std::int32_t pageCount);
    // Selects every page of the filter (0 all, 1 odd, 2 even), after clearing.
    void SelectFilteredPages(std::int32_t filter, std::int32_t pageCount);

    [[nodiscard]] bool Empty() const { return areas.empty(); }
    [[nodiscard]] std::span<const S_SelectedArea> Areas() const { return areas; }
    [[nodiscard]] std::vector<std::int32_t> Pages() const { return PagesOfAreas(areas); }
    // Whether the page has an area, and whether one of its areas is a rectangle.
    [[nodiscard]] bool HasPage(std::int32_t page) const;

    // The panels' state for this document.
    PageSelectionMode mode = PageSelectionMode::SelectedArea;
    std::int32_t pagesFilter = 0;
    std::string rangeText;

  private:
    std::vector<S_SelectedArea> areas;
};

} // namespace Vantrel::QST
