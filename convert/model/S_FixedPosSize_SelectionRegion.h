#pragma once

#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// One region of the user's selection, on one page: the whole page, a band across it or a
// rectangle. Limits are page units multiplied by `factor` (the view units per page unit of the
// view the region was drawn in), in the page's upright frame whatever the view's rotation; y
// grows downwards, so `upper` is the larger y. kUnsetLimit marks a limit that was never set, and
// a region whose four limits are unset covers nothing (a blanked region looks the same).
// A plain value; the selection manager keeps the list. One thread.
struct S_FixedPosSize_SelectionRegion {
    static constexpr double kUnsetLimit = -10000.0;
    static constexpr std::int32_t kWholePageMode = 0;
    static constexpr std::int32_t kBandMode = 1;
    static constexpr std::int32_t kRectangleMode = 3;

    std::int32_t mode = kWholePageMode;
    std::uint8_t wholePage = 0;
    std::int32_t pageNumber = -1;
    // The document's view rotation when the region was drawn.
    std::int32_t rotation = 0;
    double upper = kUnsetLimit;
    double lower = kUnsetLimit;
    double left = kUnsetLimit;
    double right = kUnsetLimit;
    // 0 when not given.
    double factor = 0;
    // Drawn highlighted in the view; set for new rectangles.
    std::uint8_t highlighted = 0;
    // Set by Blank: the region was found inside a newer one and no longer counts in the
    // manager's regionCount (a region made with unset limits still counts).
    std::uint8_t blanked = 0;

    // Whether `other` lies inside this region (limits compared as they are stored, edges
    // included).
    [[nodiscard]] bool Contains(const S_FixedPosSize_SelectionRegion& other) const;
    // Sets the four limits to kUnsetLimit and marks the region blanked.
    void Blank();
    // Whether the item's box overlaps the region in page units (strictly: touching edges do not
    // count). A whole-page region takes every item; a region without a positive, finite factor
    // or with a limit that is not finite takes none.
    [[nodiscard]] bool TakesItem(const S_FixedPosSize_TextItem& item) const;
};

} // namespace Vantrel::QST
