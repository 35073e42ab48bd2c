/*
 * Builds the gradient's figures and default centre from a flattened copy of the path, and lets the
 * centre be moved later.
 */
#include "platform/gfx/PathGradientBrush.h"

#include "platform/gfx/GraphicsPath.h"

#include <cmath>

namespace Vantrel::Platform::Gfx {

namespace {

constexpr Argb kWhite = 0xFFFFFFFF;

} // namespace

PathGradientBrush::PathGradientBrush(const GraphicsPath& path) {
    fill.centreColour = kWhite;
    fill.surroundColour = kWhite;
    GraphicsPath flat(path);
    flat.Flatten();
    auto points = flat.GetPathPoints();
    auto types = flat.GetPathTypes();
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A path that does not open with a start point still gets a first figure, because back()
        // on an empty list is undefined.
        if ((types[i] & kPathTypeMask) == kPathStart || fill.boundary.empty()) {
            fill.boundary.emplace_back();
        }
        fill.boundary.back().push_back(points[i]);
        sx += points[i].x;
        sy += points[i].y;
    }
    // Returning here also keeps the mean below from dividing by zero.
    if (points.size() < 3) {
        Fail(Status::InvalidParameter);
        return;
    }
    const auto n = static_cast<double>(points.size());
    fill.centre = {static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

Status PathGradientBrush::SetCenterPoint(PointF p) {
    // A refused point leaves the earlier centre in place.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        return status.Keep(Status::InvalidParameter);
    }
    fill.centre = p;
    return Status::Ok;
}

} // namespace Vantrel::Platform::Gfx
