/*
 * Stores a path as two parallel arrays, points and type bytes, and builds, transforms, flattens
 * and measures it. Each Add call checks its input before it stores anything, so a refused call
 * leaves both arrays as they were. The newFigure flag carries state between calls: it decides
 * whether the next added point starts a figure or is joined by a line to the open one. Walk turns
 * the arrays back into drawing calls on a PathSink, and Flatten uses it with a sink that splits
 * curves into lines. Bounds come straight from the points when there are no curves, and from a
 * flattened copy otherwise.
 */
#include "platform/gfx/GraphicsPath.h"

#include "platform/gfx/Matrix.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::Platform::Gfx {

namespace {

// Bounded subdivision: 2^12 segments per curve is far finer than any device needs.
constexpr int kMaxFlattenDepth = 12;

bool Finite(PointF p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

double DistanceToChord(PointF p, PointF a, PointF b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    // A curve that ends where it starts has no chord direction, so the plain distance to that
    // point is used, which also avoids dividing by zero.
    if (len == 0) {
        return std::hypot(p.x - a.x, p.y - a.y);
    }
    return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

PointF Mid(PointF a, PointF b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Halves the curve at its midpoint until both control points lie within flatness of the chord.
// Only end points are emitted, since the caller already holds p0. For (0,0), (0,10), (10,10),
// (10,0) the controls are 10 from the chord, so it splits at m = (5, 7.5).
void FlattenCurve(PointF p0,
                  PointF p1,
                  PointF p2,
                  PointF p3,
                  float flatness,
                  int depth,
                  std::vector<PointF>& out) {
    if (depth >= kMaxFlattenDepth ||
        std::max(DistanceToChord(p1, p0, p3), DistanceToChord(p2, p0, p3)) <= flatness) {
        out.push_back(p3);
        return;
    }
    const PointF p01 = Mid(p0, p1), p12 = Mid(p1, p2), p23 = Mid(p2, p3);
    const PointF p012 = Mid(p01, p12), p123 = Mid(p12, p23), m = Mid(p012, p123);
    FlattenCurve(p0, p01, p012, m, flatness, depth + 1, out);
    // The first half must go before the second to keep the points in drawing order.
    FlattenCurve(m, p123, p23, p3, flatness, depth + 1, out);
}

// Collects a replayed path as a flat polyline with types.
class FlatteningSink final : public PathSink {
  public:
    explicit FlatteningSink(float tolerance) : flatness(tolerance) {}
    void MoveTo(PointF p) override { Add(p, kPathStart); }
    void LineTo(PointF p) override { Add(p, kPathLine); }
    void CurveTo(PointF c1, PointF c2, PointF end) override {
        std::vector<PointF> pts;
        // The curve starts at the last point collected, so a point must already have been added.
        FlattenCurve(points.back(), c1, c2, end, flatness, 0, pts);
        for (PointF p : pts) {
            Add(p, kPathLine);
        }
    }
    void Close() override { types.back() |= kPathClose; }

    std::vector<PointF> points;
    std::vector<std::uint8_t> types;

  private:
    void Add(PointF p, std::uint8_t t) {
        points.push_back(p);
        types.push_back(t);
    }
    float flatness;
};

bool TypesValid(std::span<const PointF> points, std::span<const std::uint8_t> types) {
    if (points.size() != types.size()) {
        return false;
    }
    for (std::size_t i = 0; i < types.size(); ++i) {
        const int kind = types[i] & kPathTypeMask;
        // A leading start point guarantees that a curve always has a point before it, which
        // FlatteningSink relies on.
        if (!Finite(points[i]) || (i == 0 && kind != kPathStart)) {
            return false;
        }
        if (kind == kPathBezier) {
            // Curve points come in threes: with types 0, 3, 3, 3 the check at i = 1 passes because
            // 3 < 4, while 0, 3, 3 is refused.
            if (i + 2 >= types.size() || (types[i + 1] & kPathTypeMask) != kPathBezier ||
                (types[i + 2] & kPathTypeMask) != kPathBezier) {
                return false;
            }
            i += 2;
        } else if (kind != kPathStart && kind != kPathLine) {
            return false;
        }
    }
    return true;
}

} // namespace

GraphicsPath::GraphicsPath(std::span<const PointF> pts,
                           std::span<const std::uint8_t> tps,
                           FillMode mode)
    : fillMode(mode) {
    if (!TypesValid(pts, tps)) {
        status.Keep(Status::InvalidParameter);
        return;
    }
    points.assign(pts.begin(), pts.end());
    types.assign(tps.begin(), tps.end());
    // If the last given point is closed, later additions start a new figure; otherwise they
    // continue the open one.
    newFigure = types.empty() || (types.back() & kPathClose) != 0;
}

void GraphicsPath::CloseFigure() {
    if (!types.empty()) {
        types.back() |= kPathClose;
    }
    newFigure = true;
}

void GraphicsPath::Reset() {
    points.clear();
    types.clear();
    fillMode = FillMode::Alternate;
    newFigure = true;
}

void GraphicsPath::Append(PointF p, std::uint8_t type) {
    points.push_back(p);
    types.push_back(type);
}

// Starts a figure at `first`, or connects it to the open figure; false when it cannot be used.
bool GraphicsPath::JoinOrStart(PointF first) {
    if (!Finite(first)) {
        return false;
    }
    Append(first, newFigure ? kPathStart : kPathLine);
    newFigure = false;
    return true;
}

Status GraphicsPath::AddLine(PointF from, PointF to) {
    // The end point is tested first because JoinOrStart already appends; the other order could
    // leave half a line behind.
    if (!Finite(to) || !JoinOrStart(from)) {
        return status.Keep(Status::InvalidParameter);
    }
    Append(to, kPathLine);
    return Status::Ok;
}

Status GraphicsPath::AddLines(std::span<const PointF> pts) {
    if (pts.empty() || !std::all_of(pts.begin(), pts.end(), Finite)) {
        return status.Keep(Status::InvalidParameter);
    }
    // The result can be ignored, as all points were found finite above.
    JoinOrStart(pts.front());
    for (std::size_t i = 1; i < pts.size(); ++i) {
        Append(pts[i], kPathLine);
    }
    return Status::Ok;
}

Status GraphicsPath::AddBezier(PointF start, PointF c1, PointF c2, PointF end) {
    if (!Finite(c1) || !Finite(c2) || !Finite(end) || !JoinOrStart(start)) {
        return status.Keep(Status::InvalidParameter);
    }
    Append(c1, kPathBezier);
    Append(c2, kPathBezier);
    Append(end, kPathBezier);
    return Status::Ok;
}

Status GraphicsPath::AddRectangle(RectF r) {
    const PointF corners[] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // Testing the corners rather than the rectangle also catches sums that overflow to infinity.
    if (!std::all_of(std::begin(corners), std::end(corners), Finite)) {
        return status.Keep(Status::InvalidParameter);
    }
    StartFigure();
    Status s = AddLines(corners);
    CloseFigure();
    return s;
}

Status GraphicsPath::GetLastPoint(PointF& out) const {
    if (points.empty()) {
        return status.Keep(Status::InvalidParameter);
    }
    out = points.back();
    return Status::Ok;
}

void GraphicsPath::Transform(const Matrix& matrix) {
    matrix.TransformPoints(points);
}

// Only the close bit is removed, so a type with other high bits counts as not a line and takes the
// slower route through Walk. True for an empty path.
bool GraphicsPath::OnlyLines() const {
    return std::all_of(types.begin(), types.end(), [](std::uint8_t t) {
        const auto kind = static_cast<std::uint8_t>(t & ~kPathClose);
        return kind == kPathStart || kind == kPathLine;
    });
}

Status GraphicsPath::Flatten(const Matrix* matrix, float flatness) {
    // Written as a negation so that NaN is refused too, and done before the transform so that a
    // failure leaves the path unchanged.
    if (!(flatness > 0) || !std::isfinite(flatness)) {
        return status.Keep(Status::InvalidParameter);
    }
    if (matrix != nullptr) {
        Transform(*matrix);
    }
    // Replaying a path of lines gives the same points and types back.
    if (OnlyLines()) {
        return Status::Ok;
    }
    FlatteningSink sink(flatness);
    Walk(sink);
    points = std::move(sink.points);
    types = std::move(sink.types);
    return Status::Ok;
}

namespace {

RectF BoundsOf(std::span<const PointF> points, const Matrix* matrix) {
    if (points.empty()) {
        return {};
    }
    const auto at = [&](std::size_t i) {
        return matrix != nullptr ? matrix->Transform(points[i]) : points[i];
    };
    // Starting from the first point, not zero, keeps the origin out of the box. Each point is
    // transformed before comparing, so a turned path gets the box of its turned points.
    const PointF first = at(0);
    float x0 = first.x, x1 = x0, y0 = first.y, y1 = y0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PointF p = at(i);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

RectF GraphicsPath::GetPointBounds(const Matrix* matrix) const {
    return BoundsOf(points, matrix);
}

RectF GraphicsPath::GetBounds(const Matrix* matrix) const {
    // A path of lines is its own flattening: its bounds need no copy of it.
    if (OnlyLines()) {
        return BoundsOf(points, matrix);
    }
    GraphicsPath flat(*this);
    flat.Flatten(matrix);
    // Flatten has already applied the matrix to the copy; passing it again would transform twice.
    return BoundsOf(flat.points, nullptr);
}

bool GraphicsPath::AllFiguresClosed() const {
    if (types.empty()) {
        return false;
    }
    // Runs one past the end so the last figure is checked as well. For types 0, 1, 0x81, 0, 1 the
    // figure ending at index 2 passes, and i = 5 finds index 4 open, giving false.
    for (std::size_t i = 1; i <= types.size(); ++i) {
        const bool figureEnds = i == types.size() || (types[i] & kPathTypeMask) == kPathStart;
        if (figureEnds && (types[i - 1] & kPathClose) == 0) {
            return false;
        }
    }
    return true;
}

void GraphicsPath::Walk(PathSink& sink) const {
    for (std::size_t i = 0; i < types.size(); ++i) {
        const int kind = types[i] & kPathTypeMask;
        if (kind == kPathStart) {
            sink.MoveTo(points[i]);
        } else if (kind == kPathBezier && i + 2 < types.size()) {
            sink.CurveTo(points[i], points[i + 1], points[i + 2]);
            // Moves to the curve's end point, so the close test below reads the flag from the
            // curve's last point.
            i += 2;
        } else {
            sink.LineTo(points[i]);
        }
        if ((types[i] & kPathClose) != 0) {
            sink.Close();
        }
    }
}

} // namespace Vantrel::Platform::Gfx
