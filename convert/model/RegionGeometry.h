#pragma once

#include "convert/model/PageGeometry.h"

#include <cstdint>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
struct S_FixedPosSize_SelectionRegion;

// Keeps a rectangle drawn in a view (view units, `factor` per page unit) on the page: each x is
// lowered to the page's extent across the screen and each y to its extent down the screen (the
// page's width and height exchanged when the view and page rotations together make a quarter
// turn), then raised to 0.
void ClampRectToPage(std::int32_t& x1,
                     std::int32_t& y1,
                     std::int32_t& x2,
                     std::int32_t& y2,
                     double factor,
                     const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                     std::int32_t viewRotation);

// Turns two corners in view units into the region's limits in the page's upright frame (undoing
// the view's rotation). Without a page the limits stay as they are (unset for a fresh region).
void ComputeRegionLimits(std::int32_t x1,
                         std::int32_t y1,
                         std::int32_t x2,
                         std::int32_t y2,
                         double factor,
                         const C_Minimal_4_Conversion_PageTreeNode_or_Page* page,
                         std::int32_t viewRotation,
                         S_FixedPosSize_SelectionRegion& region);

} // namespace Vantrel::QST
