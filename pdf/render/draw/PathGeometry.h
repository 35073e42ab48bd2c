#pragma once

#include "platform/gfx/GfxTypes.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

// Plane geometry shared by the rule capture and the shape recording, in page units. Pure.
namespace Vantrel::QST {

using Quad = std::array<Platform::Gfx::PointF, 4>;

// The foot of the perpendicular from p to the line through a-b; false when the segment is
// shorter than t or the foot lies outside its box widened by t.
[[nodiscard]] bool ProjectPointOnSegment(Platform::Gfx::PointF p,
                                         Platform::Gfx::PointF a,
                                         Platform::Gfx::PointF b,
                                         double t,
                                         Platform::Gfx::PointF& foot);

// The crossing of the lines a1-a2 and b1-b2; false when they are parallel within t x t or the
// crossing lies outside either segment's box widened by t.
[[nodiscard]] bool IntersectSegments(Platform::Gfx::PointF a1,
                                     Platform::Gfx::PointF a2,
                                     Platform::Gfx::PointF b1,
                                     Platform::Gfx::PointF b2,
                                     double t,
                                     Platform::Gfx::PointF* point);

// ProjectPointOnSegment holds and the distance to the foot is below t.
[[nodiscard]] bool PointNearSegment(Platform::Gfx::PointF p,
                                    Platform::Gfx::PointF a,
                                    Platform::Gfx::PointF b,
                                    double t);

// 10 + i when p lies within t of vertex i (both axes), 2 on an edge, 1 inside, 0 outside (by
// the winding angle: inside when the nearest integer to |sum| / 360 is odd). `closed` adds the
// closing edge.
[[nodiscard]] int PointInPolygon(std::span<const Platform::Gfx::PointF> polygon,
                                 bool closed,
                                 Platform::Gfx::PointF p,
                                 double t);

// Cuts the segment p1-p2 to its part inside the convex quad; false when no part is inside.
[[nodiscard]] bool
ClipSegmentToQuad(Platform::Gfx::PointF& p1, Platform::Gfx::PointF& p2, const Quad& quad, double t);

// The part of a closed polygon inside the convex quad (the quad's corners in either turning
// order); empty when nothing is inside.
[[nodiscard]] std::vector<Platform::Gfx::PointF>
ClipPolygonToQuad(std::span<const Platform::Gfx::PointF> polygon, const Quad& quad);

} // namespace Vantrel::QST
