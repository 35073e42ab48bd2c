#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/LastStatus.h"

#include <variant>
#include <vector>

namespace Vantrel::Platform::Gfx {

// What a brush paints, in the world space of the Graphics that fills with it.
struct SolidFill {
    Argb colour = 0;
};
// A colour at a position from 0 (start) to 1 (end) of a gradient.
struct GradientStop {
    float position = 0;
    Argb colour = 0;
};
// Without stops the colour runs from fromColour to toColour; with stops (ascending positions,
// the first at 0 and the last at 1) through them.
struct LinearFill {
    PointF from, to;
    Argb fromColour = 0, toColour = 0;
    WrapMode wrap = WrapMode::Tile;
    std::vector<GradientStop> stops;
};
// Colour runs over the circles between the start circle (t = 0) and the end circle (t = 1),
// the later circle painted over the earlier; beyond an end the end colour goes on over the
// circles of t < 0 or t > 1 when that end extends, and nothing is painted there otherwise.
struct RadialFill {
    PointF startCentre, endCentre;
    float startRadius = 0, endRadius = 0;
    bool extendStart = false, extendEnd = false;
    std::vector<GradientStop> stops; // at least two
};
// Colour runs linearly along every ray from the centre (centre colour) to the boundary
// (surround colour); nothing is painted outside the boundary polygons.
struct PathGradientFill {
    std::vector<std::vector<PointF>> boundary; // closed polygons
    PointF centre;
    Argb centreColour = 0, surroundColour = 0;
};
using BrushFill = std::variant<SolidFill, LinearFill, PathGradientFill, RadialFill>;

// Base of the fill brushes; a brush whose construction failed paints nothing and reports its
// status through GetLastStatus. One thread.
class Brush {
  public:
    virtual ~Brush() = default;
    [[nodiscard]] virtual BrushFill Describe() const = 0;
    [[nodiscard]] bool IsUsable() const { return usable; }
    [[nodiscard]] Status GetLastStatus() const { return status.Take(); }

  protected:
    Brush() = default;
    Brush(const Brush&) = default;
    Brush& operator=(const Brush&) = default;
    Status Fail(Status s) {
        usable = false;
        return status.Keep(s);
    }
    LastStatus status;

  private:
    bool usable = true;
};

} // namespace Vantrel::Platform::Gfx
