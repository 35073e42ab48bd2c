/*
 * Builds the LinearFill that Describe hands out. The constructor sets both ends, Tile wrapping and
 * no stops; the setters then replace one part each, and only after checking their input, so a
 * rejected call leaves the fill as it was.
 */
#include "platform/gfx/LinearGradientBrush.h"

#include "platform/gfx/GradientStops.h"

#include <cmath>

namespace Vantrel::Platform::Gfx {

LinearGradientBrush::LinearGradientBrush(PointF from, PointF to, Argb fromColour, Argb toColour)
    : fill{from, to, fromColour, toColour, WrapMode::Tile, {}} {
    const bool finite = std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(to.x) &&
                        std::isfinite(to.y);
    if (!finite || from == to) {
        Fail(Status::InvalidParameter);
    }
}

Status LinearGradientBrush::SetInterpolationColors(std::span<const Argb> colours,
                                                   std::span<const float> positions) {
    // Stops are gathered in a local vector, so a failed check can't leave half-replaced stops in
    // fill.
    std::vector<GradientStop> stops;
    if (!ValidStops(colours, positions, stops)) {
        return status.Keep(Status::InvalidParameter);
    }
    fill.stops = std::move(stops);
    return Status::Ok;
}

Status LinearGradientBrush::SetWrapMode(WrapMode mode) {
    // An enum can hold a cast integer, hence the range test.
    if (static_cast<int>(mode) < 0 || static_cast<int>(mode) > 4) {
        return status.Keep(Status::InvalidParameter);
    }
    fill.wrap = mode;
    return Status::Ok;
}

} // namespace Vantrel::Platform::Gfx
