#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/LastStatus.h"

#include <span>
#include <vector>

namespace Vantrel::Platform::Gfx {

// How a path is stroked. The width is in the world units of the Graphics that strokes (the
// world transform scales it); width 0 always strokes one device pixel wide. Dash lengths and
// the dash offset are multiples of the width. Inset alignment keeps the stroke inside closed
// figures (open figures are stroked centred). The miter limit is the ratio of miter length to
// width, at least 1; a join past it is bevelled. Value type, one thread; failures follow the
// last-status rule.
class Pen {
  public:
    explicit Pen(Argb colour, float width = 1.0f);

    Status SetColor(Argb c);
    Status SetWidth(float w);
    Status SetLineCap(LineCap cap); // both ends and the dashes
    Status SetLineJoin(LineJoin join);
    Status SetMiterLimit(float limit);
    Status SetAlignment(PenAlignment a);
    // Empty pattern: solid. Every length must be positive.
    Status SetDashPattern(std::span<const float> lengths);
    Status SetDashOffset(float offset);

    [[nodiscard]] Argb GetColor() const { return colour; }
    [[nodiscard]] float GetWidth() const { return width; }
    [[nodiscard]] LineCap GetLineCap() const { return cap; }
    [[nodiscard]] LineJoin GetLineJoin() const { return join; }
    [[nodiscard]] float GetMiterLimit() const { return miterLimit; }
    [[nodiscard]] PenAlignment GetAlignment() const { return alignment; }
    [[nodiscard]] std::span<const float> GetDashPattern() const { return dashes; }
    [[nodiscard]] float GetDashOffset() const { return dashOffset; }

    [[nodiscard]] Status GetLastStatus() const { return status.Take(); }

  private:
    Argb colour;
    float width = 1.0f;
    LineCap cap = LineCap::Flat;
    LineJoin join = LineJoin::Miter;
    float miterLimit = 10.0f;
    PenAlignment alignment = PenAlignment::Center;
    std::vector<float> dashes;
    float dashOffset = 0;
    LastStatus status;
};

} // namespace Vantrel::Platform::Gfx
