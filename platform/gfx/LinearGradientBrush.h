#pragma once

#include "platform/gfx/Brush.h"

#include <span>

namespace Vantrel::Platform::Gfx {

// A gradient from `from` (fromColour) to `to` (toColour), constant across the axis and, in the
// default Tile mode, repeated beyond both ends. Equal points give InvalidParameter and a brush
// that paints nothing. Value type, one thread.
class LinearGradientBrush final : public Brush {
  public:
    LinearGradientBrush(PointF from, PointF to, Argb fromColour, Argb toColour);
    Status SetWrapMode(WrapMode mode);
    [[nodiscard]] WrapMode GetWrapMode() const { return fill.wrap; }
    // The colours at the positions (0 to 1, ascending, the first 0 and the last 1) replace the
    // two end colours; InvalidParameter (nothing changed) for fewer than two, unequal counts
    // or positions out of order.
    Status SetInterpolationColors(std::span<const Argb> colours, std::span<const float> positions);
    [[nodiscard]] BrushFill Describe() const override { return fill; }

  private:
    LinearFill fill;
};

} // namespace Vantrel::Platform::Gfx
