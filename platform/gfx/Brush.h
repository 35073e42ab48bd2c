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
struct LinearFill {
    PointF from, to;
    Argb fromColour = 0, toColour = 0;
    WrapMode wrap = WrapMode::Tile;
};
// Colour runs linearly along every ray from the centre (centre colour) to the boundary
// (surround colour); nothing is painted outside the boundary polygons.
struct PathGradientFill {
    std::vector<std::vector<PointF>> boundary; // closed polygons
    PointF centre;
    Argb centreColour = 0, surroundColour = 0;
};
using BrushFill = std::variant<SolidFill, LinearFill, PathGradientFill>;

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
