#pragma once

#include "platform/gfx/Brush.h"

namespace Vantrel::Platform::Gfx {

// A gradient from `from` (fromColour) to `to` (toColour), constant across the axis and, in the
// default Tile mode, repeated beyond both ends. Equal points give InvalidParameter and a brush
// that paints nothing. Value type, one thread.
class LinearGradientBrush final : public Brush {
  public:
    LinearGradientBrush(PointF from, PointF to, Argb fromColour, Argb toColour);
    Status SetWrapMode(WrapMode mode);
    [[nodiscard]] WrapMode GetWrapMode() const { return fill.wrap; }
    [[nodiscard]] BrushFill Describe() const override { return fill; }

  private:
    LinearFill fill;
};

} // namespace Vantrel::Platform::Gfx
