#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>

namespace Vantrel::QST {

// How the view turns a page by quarter turns: a point of the page's upright frame (x right,
// y down, the page `width` across and `height` down, in any one unit) goes to the screen frame
// at (x, y) upright, (height - y, x) a quarter turn clockwise, (width - x, height - y) half a
// turn and (y, width - x) three quarters. A plain value. Pure.
struct S_QuarterTurnFrame {
    // 0, 90, 180 or 270 (QuarterTurn of the view's rotation).
    std::int32_t turn = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] Vantrel::Platform::Gfx::PointF Map(double x, double y) const;
    // The rectangle's two corners mapped, as a rectangle of non-negative size.
    [[nodiscard]] Vantrel::Platform::Gfx::RectF
    MapRect(double left, double top, double right, double bottom) const;
};

} // namespace Vantrel::QST
