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

// The parts of closed subpaths inside the convex quad: 1 with `out` holding each subpath that
// keeps an inside part, 2 when a subpath has no point inside but holds all four corners (the
// fill covers the clip area: `out` is left empty), 0 when nothing remains.
[[nodiscard]] int ClipPathToQuad(const std::vector<std::vector<Platform::Gfx::PointF>>& subpaths,
                                 const Quad& quad,
                                 std::vector<std::vector<Platform::Gfx::PointF>>& out);

// A run of rectangles that continue one another down (direction 1) or across (direction 2);
// direction 0 while the run holds one rectangle.
struct S_RectRun {
    std::vector<Platform::Gfx::RectF> rects;
    int direction = 0;
};

// Adds a rectangle to the first run whose last rectangle it continues (its top 0 to 1 below
// that one's bottom with overlapping x ranges: down; its left 0 to 1 right of that one's right
// with overlapping y ranges: across), where a run of two or more keeps its direction; else it
// starts a run. At most `capacity` runs; false when the rectangle would need one more.
bool GroupRectIntoRuns(std::vector<S_RectRun>& runs,
                       std::size_t capacity,
                       const Platform::Gfx::RectF& rect);

} // namespace Vantrel::QST
