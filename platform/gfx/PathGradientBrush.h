#pragma once

#include "platform/gfx/Brush.h"

namespace Vantrel::Platform::Gfx {

class GraphicsPath;

// A gradient over the figures of a path: the centre colour at the centre point (the mean of
// the path's points until set), the surround colour on the boundary, linear in between along
// rays from the centre; nothing is painted outside the path. Both colours start white. A path
// with fewer than three points gives InvalidParameter and a brush that paints nothing.
// Value type, one thread.
class PathGradientBrush final : public Brush {
  public:
    explicit PathGradientBrush(const GraphicsPath& path);
    Status SetCenterPoint(PointF p);
    void SetCenterColor(Argb c) { fill.centreColour = c; }
    void SetSurroundColor(Argb c) { fill.surroundColour = c; }
    [[nodiscard]] PointF GetCenterPoint() const { return fill.centre; }
    [[nodiscard]] BrushFill Describe() const override { return fill; }

  private:
    PathGradientFill fill;
};

} // namespace Vantrel::Platform::Gfx
