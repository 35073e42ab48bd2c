#pragma once

#include "platform/gfx/Brush.h"

#include <span>

namespace Vantrel::Platform::Gfx {

// A gradient between two circles (the start circle at t = 0, the end circle at t = 1), as PDF
// radial shadings define it: each circle of t is painted in the colour of t over the circles
// before it, so a small end circle inside a large start circle shows as a cone. Beyond the
// ends the end colours go on only at the ends that extend. Radii below 0, non-finite values
// or fewer than two stops give InvalidParameter and a brush that paints nothing. Value type,
// one thread.
class RadialGradientBrush final : public Brush {
  public:
    RadialGradientBrush(PointF startCentre,
                        float startRadius,
                        PointF endCentre,
                        float endRadius,
                        std::span<const Argb> colours,
                        std::span<const float> positions);
    void SetExtend(bool start, bool end) {
        fill.extendStart = start;
        fill.extendEnd = end;
    }
    [[nodiscard]] BrushFill Describe() const override { return fill; }

  private:
    RadialFill fill;
};

} // namespace Vantrel::Platform::Gfx
