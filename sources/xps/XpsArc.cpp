/*
 * Turns quadratic curves and elliptical arcs into the cubic curves and lines that GraphicsPath
 * takes. AppendXpsArc turns the half chord into the ellipse's own axes, finds the centre and the
 * start and sweep angles there, then turns each piece back as it is added. The given end points
 * are used unchanged rather than computed again, so that neighbouring segments meet.
 */
#include "sources/xps/XpsGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vantrel::QST {

using Platform::Gfx::GraphicsPath;
using Platform::Gfx::PointF;

namespace {

PointF At(double x, double y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

} // namespace

void AppendXpsQuadratic(GraphicsPath& path, PointF from, PointF control, PointF to) {
    const PointF c1{from.x + 2.0F / 3.0F * (control.x - from.x),
                    from.y + 2.0F / 3.0F * (control.y - from.y)};
    const PointF c2{to.x + 2.0F / 3.0F * (control.x - to.x),
                    to.y + 2.0F / 3.0F * (control.y - to.y)};
    (void)path.AddBezier(from, c1, c2, to);
}

// The endpoint-to-centre conversion of elliptical arcs, then one cubic curve per quarter turn
// at most (the usual 4/3 tan(t/4) control distance).
void AppendXpsArc(GraphicsPath& path,
                  PointF from,
                  PointF to,
                  double rx,
                  double ry,
                  double rotationDegrees,
                  bool largeArc,
                  bool clockwise) {
    if (from == to) {
        return;
    }
    rx = std::abs(rx);
    ry = std::abs(ry);
    // Written as !(r > 0) so that NaN fails too; such an arc becomes a straight line.
    if (!(rx > 0) || !(ry > 0) || !std::isfinite(rx) || !std::isfinite(ry)) {
        (void)path.AddLine(from, to);
        return;
    }
    const double phi = std::fmod(rotationDegrees, 360.0) * std::numbers::pi / 180.0;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (double{from.x} - to.x) / 2.0;
    const double dy = (double{from.y} - to.y) / 2.0;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // lambda above 1 means the ellipse is too small to reach both points. A chord of 10 with radii
    // 3 gives 25/9, and scaling by 5/3 makes both radii 5, just enough.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Rounding can push num just below zero after that scaling; max keeps the root real.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
    // Two such ellipses pass through both points, and the sign picks the centre. From (10,0) to
    // (0,10) with radii 10, small and clockwise, coef stays 1 and the centre is (0,0); with
    // largeArc it is (10,10).
    if (largeArc == clockwise) {
        coef = -coef;
    }
    const double cxp = coef * rx * y1 / ry;
    const double cyp = -coef * ry * x1 / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (double{from.x} + to.x) / 2.0;
    const double cy = sinPhi * cxp + cosPhi * cyp + (double{from.y} + to.y) / 2.0;
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    double delta = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    // atan2 gives the shorter way round, so a sweep of the wrong sign is replaced by the rest of
    // the circle: -90 degrees becomes 270 for clockwise.
    if (clockwise && delta < 0) {
        delta += 2 * std::numbers::pi;
    } else if (!clockwise && delta > 0) {
        delta -= 2 * std::numbers::pi;
    }
    // 270 degrees gives 3 pieces. The 1e-9 keeps a quarter turn that rounds slightly up from being
    // split in two.
    const int pieces = std::clamp(
        static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)), 1, 4);
    const double step = delta / pieces;
    // About 0.5523 for a quarter turn; it takes the sign of step, so the tangents point along the
    // sweep in both directions.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    // A point of the unit circle's frame, on the turned ellipse.
    const auto local = [&](double ux, double uy) {
        return At(cosPhi * ux * rx - sinPhi * uy * ry + cx,
                  sinPhi * ux * rx + cosPhi * uy * ry + cy);
    };
    PointF start = from;
    double t = theta1;
    for (int i = 0; i < pieces; ++i) {
        const double t2 = t + step;
        const double ax = std::cos(t);
        const double ay = std::sin(t);
        const double bx = std::cos(t2);
        const double by = std::sin(t2);
        const PointF p1 = local(ax - k * ay, ay + k * ax);
        const PointF p2 = local(bx + k * by, by - k * bx);
        const PointF end = i + 1 == pieces ? to : local(bx, by);
        (void)path.AddBezier(start, p1, p2, end);
        start = end;
        t = t2;
    }
}

} // namespace Vantrel::QST
