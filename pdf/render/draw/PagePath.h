#pragma once

#include "pdf/render/draw/PathGeometry.h"
#include "platform/gfx/GraphicsPath.h"

#include <optional>
#include <vector>

namespace Vantrel::Platform::Gfx {
class Graphics;
class Matrix;
} // namespace Vantrel::Platform::Gfx

namespace Vantrel::QST {

// One subpath of a painted path in page units (y down from the page's top-left corner), with
// its box and whether it closes (a close flag, or a return to its first point after leaving it).
struct S_PageSubpath {
    std::vector<Platform::Gfx::PointF> points;
    bool closed = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The path flattened (curves become lines at `flatness` device pixels), mapped through the
// world transform and divided by `unitsPerPageUnit`, split into subpaths.
[[nodiscard]] std::vector<S_PageSubpath> PathInPageUnits(const Platform::Gfx::GraphicsPath& path,
                                                         const Platform::Gfx::Matrix& world,
                                                         double unitsPerPageUnit,
                                                         float flatness);

// The four corners of the Graphics' clip bounds in page units; nullopt when the clip cannot be
// read.
[[nodiscard]] std::optional<Quad> ClipQuadInPageUnits(const Platform::Gfx::Graphics& graphics,
                                                      double unitsPerPageUnit);

} // namespace Vantrel::QST
