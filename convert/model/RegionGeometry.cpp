/*
 * Fits screen rectangles to a page and turns them into limits on the upright page, with rotations
 * taken in quarter turns. ClampRectToPage adds the view and page rotations, because their sum
 * decides which page side runs across the screen. ComputeRegionLimits keeps them apart: the page's
 * own rotation picks the extents, the view's rotation picks the mapping. It does not clamp, so
 * corners off the page give limits off the page.
 */
#include "convert/model/RegionGeometry.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_FixedPosSize_SelectionRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vantrel::QST {

namespace {

// Saturating, so a huge factor cannot make the conversion undefined.
std::int32_t TruncateToInt32(double value) {
    // Clamping passes NaN through, and casting it to an integer is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // Every int32 is exact as a double, so a clamped value fits the cast.
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

bool IsUpright(const C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    const std::int32_t turn = QuarterTurn(page.rotation);
    return turn == 0 || turn == 180;
}

// Sorts each pair, since f - x turns the larger coordinate into the smaller limit.
void SetLimits(S_FixedPosSize_SelectionRegion& region,
               double vertical1,
               double vertical2,
               double horizontal1,
               double horizontal2) {
    region.upper = std::max(vertical1, vertical2);
    region.lower = std::min(vertical1, vertical2);
    region.right = std::max(horizontal1, horizontal2);
    region.left = std::min(horizontal1, horizontal2);
}

} // namespace

void ClampRectToPage(std::int32_t& x1,
                     std::int32_t& y1,
                     std::int32_t& x2,
                     std::int32_t& y2,
                     double factor,
                     const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                     std::int32_t viewRotation) {
    // View 90 on a page turned 90 gives 180, so width and height are not exchanged.
    const std::int32_t turn = QuarterTurn(viewRotation + QuarterTurn(page.rotation));
    const bool quarter = turn == 90 || turn == 270;
    const std::int32_t across = TruncateToInt32(factor * (quarter ? page.height : page.width));
    const std::int32_t down = TruncateToInt32(factor * (quarter ? page.width : page.height));
    // Raising to 0 comes last, so a negative extent still gives 0.
    for (std::int32_t* x : {&x1, &x2}) {
        *x = std::max(std::min(*x, across), 0);
    }
    for (std::int32_t* y : {&y1, &y2}) {
        *y = std::max(std::min(*y, down), 0);
    }
}

void ComputeRegionLimits(std::int32_t x1,
                         std::int32_t y1,
                         std::int32_t x2,
                         std::int32_t y2,
                         double factor,
                         const C_Minimal_4_Conversion_PageTreeNode_or_Page* page,
                         std::int32_t viewRotation,
                         S_FixedPosSize_SelectionRegion& region) {
    if (page == nullptr) {
        return;
    }
    // F and G: the page's upright height and width in view units.
    const double f = factor * (IsUpright(*page) ? page->height : page->width);
    const double g = factor * (IsUpright(*page) ? page->width : page->height);
    // Under a 90 view, x runs against the page's vertical: f = 100 turns x 10 and 30 into 90 and
    // 70. At 270 y is the mirrored one, at 180 both are.
    switch (QuarterTurn(viewRotation)) {
    case 90:
        SetLimits(region, f - x1, f - x2, y1, y2);
        return;
    case 180:
        SetLimits(region, f - y1, f - y2, g - x1, g - x2);
        return;
    case 270:
        SetLimits(region, x1, x2, g - y1, g - y2);
        return;
    default:
        SetLimits(region, y1, y2, x1, x2);
        return;
    }
}

} // namespace Vantrel::QST
