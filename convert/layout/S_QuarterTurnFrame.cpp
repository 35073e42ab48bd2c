#include "convert/layout/S_QuarterTurnFrame.h"

#include <algorithm>

namespace Vantrel::QST {

using Vantrel::Platform::Gfx::PointF;
using Vantrel::Platform::Gfx::RectF;

namespace {

// Region limits come from template files: a double beyond float's range must not reach the
// conversion (undefined); such a point lies far off every page anyway.
float ToFloat(double value) {
    constexpr double kFar = 1e30;
    return value != value ? 0.0F : static_cast<float>(std::clamp(value, -kFar, kFar));
}

} // namespace

PointF S_QuarterTurnFrame::Map(double x, double y) const {
    switch (turn) {
    case 90:
        return {ToFloat(height - y), ToFloat(x)};
    case 180:
        return {ToFloat(width - x), ToFloat(height - y)};
    case 270:
        return {ToFloat(y), ToFloat(width - x)};
    default:
        return {ToFloat(x), ToFloat(y)};
    }
}

RectF S_QuarterTurnFrame::MapRect(double left, double top, double right, double bottom) const {
    const PointF a = Map(left, top);
    const PointF b = Map(right, bottom);
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y};
}

} // namespace Vantrel::QST
