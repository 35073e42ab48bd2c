#pragma once

#include "platform/gfx/GraphicsPath.h"
#include "sources/xps/S_XPS_Limits.h"

#include <string_view>

namespace Vantrel::QST {

// The outline of an XPS abbreviated geometry text ("F1 M 0,0 L 10,0 ... Z"), in the units it
// is written in: every command of the syntax (F, M, L, H, V, C, Q, S, A, Z, absolute and
// relative, with implicit repeats); quadratic curves and arcs become cubic curves. The fill
// rule is the path's fill mode (F1 nonzero, else even-odd). A command met without its numbers
// ends the reading there and keeps what came before, as does any character that is neither
// a command, a number nor a separator. Throws C_XPS_Exception when the text holds more
// numbers than the limits allow.
[[nodiscard]] Platform::Gfx::GraphicsPath ParseAbbreviatedGeometry(std::string_view data,
                                                                   const S_XPS_Limits& limits);

// Appends the elliptical arc from `from` (the path's current point) to `to` as cubic curves:
// radii rx, ry (absolute values taken; enlarged when they cannot join the points), the
// ellipse turned by `rotationDegrees`, the larger of the two arcs when `largeArc`, running
// clockwise on a page whose y axis points down when `clockwise`. Equal end points add nothing;
// a zero radius adds a line.
void AppendXpsArc(Platform::Gfx::GraphicsPath& path,
                  Platform::Gfx::PointF from,
                  Platform::Gfx::PointF to,
                  double rx,
                  double ry,
                  double rotationDegrees,
                  bool largeArc,
                  bool clockwise);

// The cubic control points of the quadratic curve from `from` over `control` to `to`.
void AppendXpsQuadratic(Platform::Gfx::GraphicsPath& path,
                        Platform::Gfx::PointF from,
                        Platform::Gfx::PointF control,
                        Platform::Gfx::PointF to);

} // namespace Vantrel::QST
