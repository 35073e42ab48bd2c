/*
 * Does the plane geometry in double and hands points back in float, keeping no state between
 * calls. The signed cross product is the base of the clipping: multiplied by the quad's turning
 * sign, it is positive on the inner side of each edge, whichever way the corners run. The segment
 * clipper narrows a parameter interval with it, and the polygon clipper cuts a ring edge by edge.
 * The path clipper puts a point-in-polygon test before the polygon clipper to catch fills that
 * cover the whole quad. Grouping rectangles into runs stands apart and uses none of this.
 */
#include "pdf/render/draw/PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vantrel::QST {

using Platform::Gfx::PointF;

namespace {

// The ends may come in either order and the bounds are inclusive. The margin matters for level and
// upright segments, whose box has no thickness and would otherwise lose points to float rounding.
bool InBox(PointF p, PointF a, PointF b, double t) {
    return p.x >= std::min(a.x, b.x) - t && p.x <= std::max(a.x, b.x) + t &&
           p.y >= std::min(a.y, b.y) - t && p.y <= std::max(a.y, b.y) + t;
}

// Positive when b lies left of the direction o to a (y up), and equal to the distance from that
// line times the length of o-a: for (0,0), (10,0), (5,5) it is 50, a distance of 5 times a length
// of 10.
double Cross(PointF o, PointF a, PointF b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// +1 when the quad turns counter-clockwise (y up), -1 otherwise.
double Orientation(const Quad& quad) {
    // Sums twice the signed area; the square from (0,0) to (10,10) gives 200. A quad without area
    // counts as counter-clockwise.
    double area = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        area += Cross({0, 0}, quad[i], quad[(i + 1) % 4]);
    }
    return area >= 0 ? 1.0 : -1.0;
}

PointF Lerp(PointF a, PointF b, double s) {
    return {static_cast<float>(a.x + (b.x - a.x) * s), static_cast<float>(a.y + (b.y - a.y) * s)};
}

} // namespace

bool ProjectPointOnSegment(PointF p, PointF a, PointF b, double t, PointF& foot) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double length2 = dx * dx + dy * dy;
    // Compares squares to spare a root. With t above 0 this also keeps a zero-length segment away
    // from the division; `foot` is not written here, but it is when only the box test fails.
    if (length2 < t * t) {
        return false;
    }
    // The position along a-b, 0 at a and 1 at b. For p (5,3) on (0,0)-(10,0) it is 50 / 100 = 0.5,
    // so the foot is (5,0).
    const double s =
        ((static_cast<double>(p.x) - a.x) * dx + (static_cast<double>(p.y) - a.y) * dy) / length2;
    foot = {static_cast<float>(a.x + s * dx), static_cast<float>(a.y + s * dy)};
    return InBox(foot, a, b, t);
}

bool IntersectSegments(PointF a1, PointF a2, PointF b1, PointF b2, double t, PointF* point) {
    const double ax = static_cast<double>(a2.x) - a1.x;
    const double ay = static_cast<double>(a2.y) - a1.y;
    const double bx = static_cast<double>(b2.x) - b1.x;
    const double by = static_cast<double>(b2.y) - b1.y;
    const double det = ax * by - ay * bx;
    // The determinant is the product of both lengths and the sine of the angle between them, so
    // very short segments are refused too: two of length 0.005 at right angles give 0.000025,
    // below 0.0001 for t = 0.01.
    if (std::abs(det) < t * t) {
        return false;
    }
    // Cramer's rule for the position along a. For (0,0)-(10,10) and (0,10)-(10,0) it is -100 /
    // -200 = 0.5, which is the point (5,5).
    const double s =
        ((static_cast<double>(b1.x) - a1.x) * by - (static_cast<double>(b1.y) - a1.y) * bx) / det;
    const PointF crossing{static_cast<float>(a1.x + s * ax), static_cast<float>(a1.y + s * ay)};
    if (!InBox(crossing, a1, a2, t) || !InBox(crossing, b1, b2, t)) {
        return false;
    }
    if (point != nullptr) {
        *point = crossing;
    }
    return true;
}

bool PointNearSegment(PointF p, PointF a, PointF b, double t) {
    PointF foot;
    if (!ProjectPointOnSegment(p, a, b, t, foot)) {
        return false;
    }
    return std::hypot(static_cast<double>(p.x) - foot.x, static_cast<double>(p.y) - foot.y) < t;
}

int PointInPolygon(std::span<const PointF> polygon, bool closed, PointF p, double t) {
    const std::size_t n = polygon.size();
    if (n == 0) {
        return 0;
    }
    // Vertices go first because the angle from a point to itself means nothing. When several are
    // within t, the lowest index wins.
    for (std::size_t i = 0; i < n; ++i) {
        if (std::abs(polygon[i].x - p.x) < t && std::abs(polygon[i].y - p.y) < t) {
            return 10 + static_cast<int>(i);
        }
    }
    // The empty case has returned above, so n - 1 cannot wrap around.
    const std::size_t edges = closed ? n : n - 1;
    const auto angleOf = [&](PointF v) { return std::atan2(v.y - p.y, v.x - p.x); };
    double sum = 0;
    // Each corner's angle is worked out once and serves both edges that meet at it.
    double to = angleOf(polygon[0]);
    for (std::size_t i = 0; i < edges; ++i) {
        const PointF a = polygon[i];
        const PointF b = polygon[(i + 1) % n];
        const double from = to;
        to = angleOf(b);
        double change = (to - from) * 180.0 / std::numbers::pi;
        // Brings the turn into the range above -180 up to 180, the short way round. Without it an
        // edge crossing the negative x axis would add almost a full turn.
        while (change > 180.0) {
            change -= 360.0;
        }
        while (change <= -180.0) {
            change += 360.0;
        }
        // From a point on an edge the two ends lie in opposite directions. The angle alone is too
        // loose for long edges: at the middle of one 1000 long, 179 degrees is still about 4.4
        // away, so the distance is checked as well.
        if (std::abs(std::abs(change) - 180.0) < 1.0 && PointNearSegment(p, a, b, t)) {
            return 2;
        }
        sum += change;
    }
    // From inside a square the turns add up to 360 and give 1. A ring wound twice gives 720, an
    // even count, and its inside counts as outside.
    const auto turns = static_cast<long long>(std::llround(std::abs(sum) / 360.0));
    return turns % 2 == 1 ? 1 : 0;
}

// Cyrus-Beck against the quad's four half-planes: the quad is convex, so the inside part of a
// segment is one interval of its parameter.
bool ClipSegmentToQuad(PointF& p1, PointF& p2, const Quad& quad, double t) {
    const double turn = Orientation(quad);
    double low = 0;
    double high = 1;
    for (std::size_t i = 0; i < 4; ++i) {
        const PointF a = quad[i];
        const PointF b = quad[(i + 1) % 4];
        const double edge =
            std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
        // The cross product carries the edge length as a factor, so the tolerance is scaled by it
        // to remain a distance of t.
        const double slack = t * edge;
        const double f1 = turn * Cross(a, b, p1) + slack;
        const double f2 = turn * Cross(a, b, p2) + slack;
        if (f1 < 0 && f2 < 0) {
            return false;
        }
        // f1 / (f1 - f2) is where the value reaches zero. For (5,5)-(15,5) against the edge x = 10
        // of a 10 by 10 square, f1 is 50 and f2 is -50, so high becomes 0.5 and the end moves to
        // (10,5).
        if (f1 < 0) {
            low = std::max(low, f1 / (f1 - f2));
        } else if (f2 < 0) {
            high = std::min(high, f1 / (f1 - f2));
        }
    }
    // Happens when the segment passes outside a corner: it leaves one half-plane before it enters
    // another. The points are left unchanged on either failure.
    if (low > high) {
        return false;
    }
    // Both cuts are measured on the original segment, so the ends are copied before p1 is
    // overwritten.
    const PointF start = p1;
    const PointF end = p2;
    p1 = Lerp(start, end, low);
    p2 = Lerp(start, end, high);
    return true;
}

// Sutherland-Hodgman: each quad edge cuts the ring left by the one before. Points on an edge count
// as inside. The result is closed without repeating its first point, and it can have fewer than
// three points when the polygon merely touches the quad.
std::vector<PointF> ClipPolygonToQuad(std::span<const PointF> polygon, const Quad& quad) {
    const double turn = Orientation(quad);
    std::vector<PointF> current(polygon.begin(), polygon.end());
    for (std::size_t i = 0; i < 4 && !current.empty(); ++i) {
        const PointF a = quad[i];
        const PointF b = quad[(i + 1) % 4];
        std::vector<PointF> next;
        for (std::size_t k = 0; k < current.size(); ++k) {
            const PointF p = current[k];
            const PointF q = current[(k + 1) % current.size()];
            const double fp = turn * Cross(a, b, p);
            const double fq = turn * Cross(a, b, q);
            if (fp >= 0) {
                next.push_back(p);
            }
            // The signs differ here, so fp - fq is not zero. The crossing is added after p, which
            // keeps the ring in order.
            if ((fp >= 0) != (fq >= 0)) {
                next.push_back(Lerp(p, q, fp / (fp - fq)));
            }
        }
        current = std::move(next);
    }
    return current;
}

int ClipPathToQuad(const std::vector<std::vector<PointF>>& subpaths,
                   const Quad& quad,
                   std::vector<std::vector<PointF>>& out) {
    // `out` must not be the same vector as `subpaths`, as it is emptied before they are read.
    out.clear();
    for (const auto& subpath : subpaths) {
        // Points on the border count as inside, so a fill equal to the quad is clipped normally
        // and gives 1, not 2.
        const bool anyInside = std::any_of(subpath.begin(), subpath.end(), [&](PointF p) {
            return PointInPolygon(quad, true, p, 0.01) != 0;
        });
        if (!anyInside && subpath.size() >= 3 &&
            std::all_of(quad.begin(), quad.end(), [&](PointF corner) {
                return PointInPolygon(subpath, true, corner, 0.01) != 0;
            })) {
            // One covering subpath decides the answer for the whole path, so parts kept from
            // earlier subpaths are thrown away.
            out.clear();
            return 2;
        }
        std::vector<PointF> clipped = ClipPolygonToQuad(subpath, quad);
        if (clipped.size() >= 3) {
            out.push_back(std::move(clipped));
        }
    }
    return out.empty() ? 0 : 1;
}

bool GroupRectIntoRuns(std::vector<S_RectRun>& runs,
                       std::size_t capacity,
                       const Platform::Gfx::RectF& rect) {
    // Each run is compared by its last rectangle alone and must never be empty; new runs start
    // with one. The first run that fits takes the rectangle.
    for (S_RectRun& run : runs) {
        const Platform::Gfx::RectF& last = run.rects.back();
        const float below = rect.y - (last.y + last.height);
        const float beside = rect.x - (last.x + last.width);
        const bool xOverlap = rect.x < last.x + last.width && rect.x + rect.width > last.x;
        const bool yOverlap = rect.y < last.y + last.height && rect.y + rect.height > last.y;
        // The two cases exclude each other: a top at or below the last bottom rules out
        // overlapping y ranges.
        const int direction = below >= 0 && below <= 1 && xOverlap     ? 1
                              : beside >= 0 && beside <= 1 && yOverlap ? 2
                                                                       : 0;
        if (direction != 0 && (run.direction == 0 || run.direction == direction)) {
            run.rects.push_back(rect);
            run.direction = direction;
            return true;
        }
    }
    // Capacity is looked at only once no run has taken the rectangle, so a full list can still
    // extend its runs.
    if (runs.size() >= capacity) {
        return false;
    }
    runs.push_back({{rect}, 0});
    return true;
}

} // namespace Vantrel::QST
