/*
 * Stores the two circles and the colour stops of a radial gradient, and marks the brush as failed
 * when any of them is unusable.
 */
#include "platform/gfx/RadialGradientBrush.h"

#include "platform/gfx/GradientStops.h"

#include <cmath>

namespace Vantrel::Platform::Gfx {

RadialGradientBrush::RadialGradientBrush(PointF startCentre,
                                         float startRadius,
                                         PointF endCentre,
                                         float endRadius,
                                         std::span<const Argb> colours,
                                         std::span<const float> positions) {
    fill.startCentre = startCentre;
    fill.endCentre = endCentre;
    fill.startRadius = startRadius;
    fill.endRadius = endRadius;
    // The finite test is needed besides the sign tests, because NaN is not below 0 and would pass
    // them.
    const bool finite = std::isfinite(startCentre.x) && std::isfinite(startCentre.y) &&
                        std::isfinite(endCentre.x) && std::isfinite(endCentre.y) &&
                        std::isfinite(startRadius) && std::isfinite(endRadius);
    // The stops are examined only when the geometry is good, since the conditions stop at the
    // first that holds.
    if (!finite || startRadius < 0 || endRadius < 0 ||
        !ValidStops(colours, positions, fill.stops)) {
        Fail(Status::InvalidParameter);
    }
}

} // namespace Vantrel::Platform::Gfx
