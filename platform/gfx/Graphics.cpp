/*
 * Paints paths, regions, images and coverage masks onto a DeviceContext through cairo, while the
 * transform, clip and modes live in Graphics::Impl and not in cairo. A paint call opens a
 * PaintScope, has Impl::Begin load the clip, modes and transform into cairo, draws, and takes its
 * result from Impl::End. The clip is a region in device pixels with a cache of facts beside it,
 * and that cache has to be replaced whenever the region changes. On a capture-only target there is
 * no cairo context, so state calls work as usual and paint calls return without drawing.
 */
#include "platform/gfx/Graphics.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/CairoHandles.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/ImageAttributes.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/Region.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace Vantrel::Platform::Gfx {

namespace {

// Replays a path into cairo's current path.
class CairoPathSink final : public PathSink {
  public:
    explicit CairoPathSink(cairo_t* context) : cr(context) {}
    void MoveTo(PointF p) override { Cairo().moveTo(cr, p.x, p.y); }
    void LineTo(PointF p) override { Cairo().lineTo(cr, p.x, p.y); }
    void CurveTo(PointF a, PointF b, PointF e) override {
        Cairo().curveTo(cr, a.x, a.y, b.x, b.y, e.x, e.y);
    }
    void Close() override { Cairo().closePath(cr); }

  private:
    cairo_t* cr;
};

// The path is traced under the matrix in force at this moment: cairo converts points as they are
// added, so changing the matrix afterwards does not move them. Starting a new path keeps leftovers
// of an earlier one out.
void TracePath(cairo_t* cr, const GraphicsPath& path) {
    CairoPathSink sink(cr);
    Cairo().newPath(cr);
    path.Walk(sink);
}

// The six elements go over in order because both sides use the same layout: x' = e0 * x + e2 * y +
// e4 and y' = e1 * x + e3 * y + e5.
cairo_matrix_t ToCairo(const Matrix& m) {
    auto e = m.GetElements();
    cairo_matrix_t c;
    Cairo().matrixInit(&c, e[0], e[1], e[2], e[3], e[4], e[5]);
    return c;
}

double Channel(std::uint8_t v) {
    return v / 255.0;
}

// Cairo takes stop colours with alpha kept separate, so the Argb channels are passed without
// premultiplying them.
void AddStop(cairo_pattern_t* p, double offset, Argb c) {
    Cairo().patternAddColorStopRgba(p, offset, Channel(RedOf(c)), Channel(GreenOf(c)),
                                    Channel(BlueOf(c)), Channel(AlphaOf(c)));
}

void SetCorner(cairo_pattern_t* p, unsigned corner, Argb c) {
    Cairo().meshPatternSetCornerColorRgba(p, corner, Channel(RedOf(c)), Channel(GreenOf(c)),
                                          Channel(BlueOf(c)), Channel(AlphaOf(c)));
}

// The three flipping modes share the default branch: a linear gradient varies along one axis only,
// so they all come down to mirroring it.
cairo_extend_t ExtendFor(WrapMode w) {
    switch (w) {
    case WrapMode::Tile:
        return CAIRO_EXTEND_REPEAT;
    case WrapMode::Clamp:
        return CAIRO_EXTEND_PAD;
    default:
        return CAIRO_EXTEND_REFLECT;
    }
}

// One triangle per boundary edge, centre colour at the centre: colours then run linearly
// along each ray from the centre to the boundary.
Pattern MakeMesh(const PathGradientFill& f) {
    Pattern p(Cairo().patternCreateMesh());
    for (const auto& polygon : f.boundary) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            // The modulo closes the polygon: with four points, the last edge runs from point 3
            // back to point 0.
            const PointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            Cairo().meshPatternBeginPatch(p.get());
            Cairo().meshPatternMoveTo(p.get(), f.centre.x, f.centre.y);
            Cairo().meshPatternLineTo(p.get(), a.x, a.y);
            Cairo().meshPatternLineTo(p.get(), b.x, b.y);
            SetCorner(p.get(), 0, f.centreColour);
            SetCorner(p.get(), 1, f.surroundColour);
            SetCorner(p.get(), 2, f.surroundColour);
            // A patch has four corners but only three are drawn here. Cairo closes it with a
            // degenerate side at the starting point, so corner 3 lies on the centre and must carry
            // the centre colour too.
            SetCorner(p.get(), 3, f.centreColour);
            Cairo().meshPatternEndPatch(p.get());
        }
    }
    return p;
}

// Visitor for the variant that Brush::Describe returns: one overload for each kind of fill. The
// patterns are in the brush's own coordinates and get tied to world space when Paint sets them as
// the source.
struct PatternMaker {
    Pattern operator()(const SolidFill& f) const {
        const Argb c = f.colour;
        return Pattern(Cairo().patternCreateRgba(Channel(RedOf(c)), Channel(GreenOf(c)),
                                                 Channel(BlueOf(c)), Channel(AlphaOf(c))));
    }
    Pattern operator()(const LinearFill& f) const {
        Pattern p(Cairo().patternCreateLinear(f.from.x, f.from.y, f.to.x, f.to.y));
        // The two plain colours count only when there is no stop list; otherwise the list replaces
        // them entirely.
        if (f.stops.empty()) {
            AddStop(p.get(), 0, f.fromColour);
            AddStop(p.get(), 1, f.toColour);
        }
        for (const GradientStop& stop : f.stops) {
            AddStop(p.get(), stop.position, stop.colour);
        }
        Cairo().patternSetExtend(p.get(), ExtendFor(f.wrap));
        return p;
    }
    // Cairo pads both ends or neither; an end that does not extend gets a transparent stop at
    // the same position, so the padding beyond it is transparent.
    Pattern operator()(const RadialFill& f) const {
        Pattern p(Cairo().patternCreateRadial(f.startCentre.x, f.startCentre.y, f.startRadius,
                                              f.endCentre.x, f.endCentre.y, f.endRadius));
        // Stops at equal offsets keep the order in which they were added, so the transparent one
        // must come before the real first stop here and after the real last stop below. Masking
        // with 0x00FFFFFF clears alpha and keeps the colour. An end that does not extend needs a
        // non-empty stop list.
        if (!f.extendStart) {
            AddStop(p.get(), 0, f.stops.front().colour & 0x00FFFFFFu);
        }
        for (const GradientStop& stop : f.stops) {
            AddStop(p.get(), stop.position, stop.colour);
        }
        if (!f.extendEnd) {
            AddStop(p.get(), 1, f.stops.back().colour & 0x00FFFFFFu);
        }
        Cairo().patternSetExtend(p.get(), CAIRO_EXTEND_PAD);
        return p;
    }
    Pattern operator()(const PathGradientFill& f) const { return MakeMesh(f); }
};

cairo_line_cap_t CapFor(LineCap c) {
    switch (c) {
    case LineCap::Round:
        return CAIRO_LINE_CAP_ROUND;
    case LineCap::Square:
        return CAIRO_LINE_CAP_SQUARE;
    case LineCap::Flat:
        break;
    }
    // Values outside the enum end up here as well and get the flat cap.
    return CAIRO_LINE_CAP_BUTT;
}

// Miter joins past the limit are bevelled, as in PDF, so pages match other PDF renderers.
cairo_line_join_t JoinFor(LineJoin j) {
    switch (j) {
    case LineJoin::Round:
        return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::Bevel:
        return CAIRO_LINE_JOIN_BEVEL;
    default:
        return CAIRO_LINE_JOIN_MITER;
    }
}

// Bitmap pixels to world units: the source rectangle's corners land on the destination's
// (upper-left, upper-right, lower-left). Empty for a flat or unbounded destination.
std::optional<cairo_matrix_t> PixelsToWorld(std::span<const PointF, 3> dest, RectF src) {
    // Worked example: source {10, 20, 100, 50} onto corners (0, 0), (200, 0), (0, 100) gives ux =
    // 2 and vy = 2, with an offset of (-20, -40). Pixel (10, 20) then lands on 2 * 10 - 20 = 0 and
    // 2 * 20 - 40 = 0, the upper-left corner. The source sides must not be zero, since they are
    // divisors.
    const double ux = (dest[1].x - dest[0].x) / src.width, uy = (dest[1].y - dest[0].y) / src.width;
    const double vx = (dest[2].x - dest[0].x) / src.height,
                 vy = (dest[2].y - dest[0].y) / src.height;
    cairo_matrix_t toWorld;
    Cairo().matrixInit(&toWorld, ux, uy, vx, vy, dest[0].x - src.x * ux - src.y * vx,
                       dest[0].y - src.x * uy - src.y * vy);
    // The inversion overwrites its argument, so it is tried on a copy. The sum of the four factors
    // is finite only if each of them is, which makes one test enough.
    cairo_matrix_t probe = toWorld;
    if (!std::isfinite(ux + uy + vx + vy) || Cairo().matrixInvert(&probe) != CAIRO_STATUS_SUCCESS) {
        return std::nullopt;
    }
    return toWorld;
}

// Puts the mask's pixels where `toWorld` and then `world` take them. A mask that lands upright
// and unscaled on the device (a glyph rendered at the device's own size) is moved by whole
// pixels instead, the shift nearest sampling would give, so cairo copies it without sampling.
void PlaceMask(cairo_t* cr, const cairo_matrix_t& toWorld, const cairo_matrix_t& world) {
    // Product of the two matrices, `toWorld` first and `world` second, written out to see where a
    // mask pixel really lands on the device.
    const double xx = toWorld.xx * world.xx + toWorld.yx * world.xy;
    const double yx = toWorld.xx * world.yx + toWorld.yx * world.yy;
    const double xy = toWorld.xy * world.xx + toWorld.yy * world.xy;
    const double yy = toWorld.xy * world.yx + toWorld.yy * world.yy;
    const double x0 = toWorld.x0 * world.xx + toWorld.y0 * world.xy + world.x0;
    const double y0 = toWorld.x0 * world.yx + toWorld.y0 * world.yy + world.y0;
    constexpr double kUnitScale = 1e-3; // a 0.1 % error moves a 100-pixel glyph's edge 0.1 pixel
    // NaN fails these comparisons, so such a matrix takes the general route, as does a mask
    // shifted by 1e9 pixels or more.
    const bool upright = std::abs(xx - 1) < kUnitScale && std::abs(yy - 1) < kUnitScale &&
                         std::abs(xy) < kUnitScale && std::abs(yx) < kUnitScale &&
                         std::abs(x0) < 1e9 && std::abs(y0) < 1e9;
    if (!upright) {
        Cairo().transform(cr, &toWorld);
        return;
    }
    // The world transform is already contained in x0 and y0, so it is replaced and not added to.
    // The floor of x + 0.5 rounds halves upwards: 10.4 becomes 10, 10.5 becomes 11 and -0.5
    // becomes 0.
    Cairo().identityMatrix(cr);
    Cairo().translate(cr, std::floor(x0 + 0.5), std::floor(y0 + 0.5));
}

cairo_filter_t FilterFor(InterpolationMode m) {
    switch (m) {
    case InterpolationMode::NearestNeighbor:
        return CAIRO_FILTER_NEAREST;
    case InterpolationMode::HighQuality:
    case InterpolationMode::Bicubic:
    case InterpolationMode::HighQualityBilinear:
    case InterpolationMode::HighQualityBicubic:
        return CAIRO_FILTER_GOOD;
    default:
        return CAIRO_FILTER_BILINEAR;
    }
}

// Default counts as not antialiased, so a new Graphics paints hard edges until a smoothing mode is
// set.
bool Antialiased(SmoothingMode m) {
    return m == SmoothingMode::HighQuality || m == SmoothingMode::AntiAlias;
}

bool Finite(RectF r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

// Everything Save records and Restore puts back. The clip is kept in device pixels, so it stays
// right whatever transform is set in between.
struct SavedState {
    GraphicsState token;
    Matrix world;
    ClipState clip;
    SmoothingMode smoothing;
    InterpolationMode interpolation;
    CompositingMode compositing;
};

// Whether the clip rectangle comes within two pixels of the area (smoothing reaches at most
// one pixel past a path's points).
bool Near(const Rect& r, const RectF& area) {
    constexpr double kMargin = 2;
    const double x0 = r.x, y0 = r.y;
    const double x1 = x0 + r.width, y1 = y0 + r.height;
    // With an area from x = 10 and a width of 5, the limit is 17: a clip rectangle starting at 16
    // is near, one starting at 17 is not. The sums are made in double so that large float
    // coordinates do not swallow the margin.
    return x0 < double{area.x} + area.width + kMargin && x1 > area.x - kMargin &&
           y0 < double{area.y} + area.height + kMargin && y1 > area.y - kMargin;
}

// The device box a fill of the path stays in, or null when its points are not all finite.
std::optional<RectF> FillArea(const GraphicsPath& path, const Matrix& world) {
    const RectF box = path.GetPointBounds(&world);
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width) ||
        !std::isfinite(box.height)) {
        return std::nullopt;
    }
    return box;
}

// The device box a stroke of the path with the pen stays in: its points' box widened by what
// a miter join or a square cap can reach past a point (half the width times the miter limit,
// at least 1.5, under the largest stretch the transform can give); null when not finite.
std::optional<RectF>
StrokeArea(const GraphicsPath& path, const Matrix& world, const Pen& pen, bool inset) {
    const auto e = world.GetElements();
    // The root of the summed squares is never below the largest stretch of the matrix: scales of 3
    // and 4 give 5. A pen of width 2 with miter limit 10 then reaches 2 * 5 / 2 * 10 = 50 pixels.
    const double stretch = std::sqrt(double{e[0]} * e[0] + double{e[1]} * e[1] +
                                     double{e[2]} * e[2] + double{e[3]} * e[3]);
    // Must follow the width DrawPath really strokes with: doubled for an inset pen, and one device
    // pixel, untouched by the transform, for a zero-width pen. A smaller value here would drop
    // clip rectangles that the stroke still touches.
    const double width = pen.GetWidth() == 0 ? 1.0 : pen.GetWidth() * (inset ? 2.0 : 1.0) * stretch;
    const double reach = width / 2 * std::max(1.5, double{pen.GetMiterLimit()});
    const std::optional<RectF> box = FillArea(path, world);
    // A reach too large to be useful gives no box, which costs speed but not correctness, because
    // the whole clip is then applied.
    if (!box || !std::isfinite(reach) || reach > 1e7) {
        return std::nullopt;
    }
    const auto r = static_cast<float>(reach);
    return RectF{box->x - r, box->y - r, box->width + 2 * r, box->height + 2 * r};
}

// Paint state of one call: cairo's state is restored at the end of the scope.
class PaintScope {
  public:
    explicit PaintScope(cairo_t* context) : cr(context) { Cairo().save(cr); }
    ~PaintScope() { Cairo().restore(cr); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

  private:
    cairo_t* cr;
};

} // namespace

// What paths and text ask of a clip again and again, worked out the first time it is asked
// and kept until the clip changes.
struct ClipState::Facts {
    std::optional<std::vector<Rect>> scans; // inside the device
    std::optional<bool> oneRectangle;
    std::optional<RectF> deviceBounds;
    // The world box under the last transform it was asked for.
    std::optional<Matrix> worldBoundsTransform;
    RectF worldBounds;
};

// The facts object exists from the start, so the clip queries can dereference it without a null
// test.
ClipState::ClipState() : facts(std::make_shared<Facts>()) {}

// State behind one Graphics. The surface is declared before the context, so on destruction the
// context goes first and the surface it draws on second.
struct Graphics::Impl {
    DeviceContext& dc;
    Surface surface;
    Context cr;
    Matrix world;
    ClipState clip; // device pixels
    SmoothingMode smoothing = SmoothingMode::Default;
    InterpolationMode interpolation = InterpolationMode::Bilinear;
    CompositingMode compositing = CompositingMode::SourceOver;
    std::vector<SavedState> saved;
    GraphicsState nextToken = 1;

    explicit Impl(DeviceContext& target) : dc(target) {
        // Leaving `surface` and `cr` empty is what marks a target without pixels; Paints() tests
        // just that.
        if (dc.Kind() != SurfaceKind::Pixels || dc.PremultipliedPixels().empty()) {
            return;
        }
        auto* data = reinterpret_cast<unsigned char*>(dc.PremultipliedPixels().data());
        // Cairo draws straight into the target's buffer and keeps the raw pointer, so the buffer
        // must stay in place as long as this object exists. The layout fits without conversion:
        // premultiplied 32-bit words, rows of width * 4 bytes.
        surface.reset(Cairo().imageSurfaceCreateForData(data, CAIRO_FORMAT_ARGB32, dc.Width(),
                                                        dc.Height(), dc.Width() * 4));
        cr.reset(Cairo().create(surface.get()));
    }
    ~Impl() {
        if (surface) {
            // Completes pending drawing, so the pixels are up to date for whoever reads the
            // DeviceContext next.
            Cairo().surfaceFlush(surface.get());
        }
    }

    [[nodiscard]] bool Paints() const { return cr != nullptr; }

    // The identity matrix leaves the region in device pixels. The returned reference points into
    // the cached facts and ends with them, so it must not be held across a clip change.
    const std::vector<Rect>& ClipScans() const {
        auto& scans = clip.facts->scans;
        if (!scans) {
            scans = clip.device.GetRegionScans(Matrix(), dc.Bounds());
        }
        return *scans;
    }

    // Sets cairo up for one paint call; false when nothing can be painted. A paint that
    // stays inside `area` (device pixels) is clipped by the clip's rectangles near it only:
    // a clip of thousands of rectangles costs cairo that much on every paint.
    bool Begin(const RectF* area = nullptr) {
        // A transform that cannot be inverted flattens all drawing to a line or a point. Callers
        // treat false as nothing to show and return Ok.
        if (!Paints() || !world.IsInvertible()) {
            return false;
        }
        if (!clip.device.IsInfinite()) {
            const auto& scans = ClipScans();
            if (scans.empty()) {
                return false;
            }
            // The rectangles are whole device pixels, so they are added before the world matrix is
            // set below. They go into one path because successive cairo clips intersect: clipping
            // to them one at a time would leave nothing of two separate rectangles.
            Cairo().newPath(cr.get());
            bool any = false;
            for (const Rect& r : scans) {
                if (area == nullptr || Near(r, *area)) {
                    Cairo().rectangle(cr.get(), r.x, r.y, r.width, r.height);
                    any = true;
                }
            }
            // The clip has rectangles, but none close enough for this paint to show.
            if (!any) {
                return false;
            }
            Cairo().clip(cr.get());
        }
        Cairo().setAntialias(cr.get(), Antialiased(smoothing) ? CAIRO_ANTIALIAS_DEFAULT
                                                              : CAIRO_ANTIALIAS_NONE);
        Cairo().setOperator(cr.get(), compositing == CompositingMode::SourceCopy
                                          ? CAIRO_OPERATOR_SOURCE
                                          : CAIRO_OPERATOR_OVER);
        const cairo_matrix_t m = ToCairo(world);
        Cairo().setMatrix(cr.get(), &m);
        return true;
    }

    // A cairo failure leaves the context unusable: it is made again for the next call.
    Status End() {
        if (Cairo().status(cr.get()) == CAIRO_STATUS_SUCCESS) {
            return Status::Ok;
        }
        cr.reset(Cairo().create(surface.get()));
        return Status::GenericError;
    }
};

Graphics::Graphics(DeviceContext& dc) : impl(std::make_unique<Impl>(dc)) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
Graphics::~Graphics() = default;

bool Graphics::Paints() const {
    return impl->Paints();
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
    // The enum's values run from 0 to 4 without gaps; a number cast from elsewhere may lie outside
    // and leaves the old mode in place.
    if (static_cast<int>(mode) < 0 || static_cast<int>(mode) > 4) {
        return status.Keep(Status::InvalidParameter);
    }
    impl->smoothing = mode;
    return Status::Ok;
}
SmoothingMode Graphics::GetSmoothingMode() const {
    return impl->smoothing;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode) {
    if (static_cast<int>(mode) < 0 || static_cast<int>(mode) > 7) {
        return status.Keep(Status::InvalidParameter);
    }
    impl->interpolation = mode;
    return Status::Ok;
}
InterpolationMode Graphics::GetInterpolationMode() const {
    return impl->interpolation;
}

Status Graphics::SetCompositingMode(CompositingMode mode) {
    if (mode != CompositingMode::SourceOver && mode != CompositingMode::SourceCopy) {
        return status.Keep(Status::InvalidParameter);
    }
    impl->compositing = mode;
    return Status::Ok;
}
CompositingMode Graphics::GetCompositingMode() const {
    return impl->compositing;
}

Status Graphics::SetTransform(const Matrix& matrix) {
    auto e = matrix.GetElements();
    // Only finiteness is required. A flattening matrix is accepted, after which paint calls draw
    // nothing and GetClip reports InvalidParameter.
    for (float v : e) {
        if (!std::isfinite(v)) {
            return status.Keep(Status::InvalidParameter);
        }
    }
    impl->world = matrix;
    return Status::Ok;
}

Matrix Graphics::GetTransform() const {
    return impl->world;
}

Status Graphics::MultiplyTransform(const Matrix& matrix, MatrixOrder order) {
    return status.Keep(impl->world.Multiply(matrix, order));
}

Status Graphics::ResetTransform() {
    impl->world = Matrix();
    return Status::Ok;
}

void Graphics::ClipChanged() {
    // A new object is made instead of emptying the old one, because copies of the clip, such as
    // those in `saved`, may share it. Clearing it in place would let facts about the new region
    // appear under the old one.
    impl->clip.facts = std::make_shared<ClipState::Facts>();
}

Status Graphics::CombineClip(Region deviceRegion, CombineMode mode) {
    Status s = impl->clip.device.Combine(deviceRegion, mode);
    // Has to come before the folding below: ClipScans would otherwise return the scans of the
    // region as it was before the combine.
    ClipChanged();
    // Each combine can deepen the region, so past kClipFoldDepth it is rebuilt as a flat list of
    // its scans, cut to the device. The scans just cached stay valid, since they describe the same
    // device pixels.
    if (impl->clip.device.Depth() > kClipFoldDepth) {
        impl->clip.device = Region::FromScans(impl->ClipScans());
    }
    return status.Keep(s);
}

Status Graphics::SetClip(const Region& region, CombineMode mode) {
    // The copy is taken to device space with the transform of this moment, so later transform
    // changes do not move a clip that is already set.
    Region device(region);
    if (Status s = device.Transform(impl->world); s != Status::Ok) {
        return status.Keep(s);
    }
    return CombineClip(std::move(device), mode);
}

Status Graphics::SetClip(RectF rect, CombineMode mode) {
    if (!Finite(rect)) {
        return status.Keep(Status::InvalidParameter);
    }
    return SetClip(Region(rect), mode);
}

Status Graphics::SetClip(const GraphicsPath& path, CombineMode mode) {
    return SetClip(Region(path), mode);
}

Status Graphics::ResetClip() {
    // The new ClipState brings its own facts, so ClipChanged is not needed.
    impl->clip = ClipState();
    return Status::Ok;
}

Status Graphics::GetClip(Region& out) const {
    // The clip is stored in device pixels and handed out in current world units, hence the
    // inverse. If there is none, `out` is left untouched.
    Matrix inverse = impl->world;
    if (inverse.Invert() != Status::Ok) {
        return status.Keep(Status::InvalidParameter);
    }
    out = impl->clip.device;
    return status.Keep(out.Transform(inverse));
}

Status Graphics::GetClipBounds(RectF& out) const {
    ClipState::Facts& facts = *impl->clip.facts;
    // An empty optional differs from any matrix, so the first query computes the box. Later ones
    // do so only after the transform has changed, because the clip's other facts do not depend on
    // it.
    if (facts.worldBoundsTransform != impl->world) {
        Region world;
        if (Status s = GetClip(world); s != Status::Ok) {
            return s;
        }
        facts.worldBounds = world.GetBounds();
        facts.worldBoundsTransform = impl->world;
    }
    out = facts.worldBounds;
    return Status::Ok;
}

RectF Graphics::GetClipDeviceBounds() const {
    ClipState::Facts& facts = *impl->clip.facts;
    if (!facts.deviceBounds) {
        facts.deviceBounds = impl->clip.device.GetBounds();
    }
    return *facts.deviceBounds;
}

bool Graphics::ClipIsOneRectangle() const {
    ClipState::Facts& facts = *impl->clip.facts;
    if (!facts.oneRectangle) {
        // The region's own test goes first, as counting scans needs the region worked out. An
        // empty clip has zero scans and so also counts as one rectangle.
        facts.oneRectangle = impl->clip.device.IsRectangular() ||
                             impl->clip.device.GetRegionScansCount(Matrix()) <= 1;
    }
    return *facts.oneRectangle;
}

ClipState Graphics::GetClipState() const {
    return impl->clip;
}

void Graphics::SetClipState(const ClipState& clip) {
    impl->clip = clip;
}

bool Graphics::IsClipEmpty() const {
    // An infinite clip is answered without producing any scans.
    return !impl->clip.device.IsInfinite() && impl->ClipScans().empty();
}

// Common end of the fill calls: exactly one of `path` and `region` is given, and the region is
// dereferenced when the path is null.
Status Graphics::Paint(const Brush& brush, const GraphicsPath* path, const Region* region) {
    // Tested before the target kind, so an unusable brush is reported on a capture-only target as
    // well.
    if (!brush.IsUsable()) {
        return status.Keep(Status::InvalidParameter);
    }
    if (!impl->Paints()) {
        return Status::Ok;
    }
    cairo_t* cr = impl->cr.get();
    PaintScope scope(cr);
    const std::optional<RectF> area =
        path != nullptr ? FillArea(*path, impl->world) : std::optional<RectF>();
    if (!impl->Begin(area ? &*area : nullptr)) {
        return Status::Ok;
    }
    Pattern pattern = std::visit(PatternMaker{}, brush.Describe());
    Cairo().setSource(cr, pattern.get()); // locks the brush to world space
    if (path != nullptr) {
        TracePath(cr, *path);
        Cairo().setFillRule(cr, path->GetFillMode() == FillMode::Winding
                                    ? CAIRO_FILL_RULE_WINDING
                                    : CAIRO_FILL_RULE_EVEN_ODD);
    } else {
        // Region scans arrive already transformed to device pixels, so the world matrix must not
        // be applied a second time. The brush keeps its place, as its source was set under the old
        // matrix.
        Cairo().identityMatrix(cr);
        Cairo().newPath(cr);
        for (const Rect& r : region->GetRegionScans(impl->world, impl->dc.Bounds())) {
            Cairo().rectangle(cr, r.x, r.y, r.width, r.height);
        }
    }
    Cairo().fill(cr);
    return status.Keep(impl->End());
}

Status Graphics::FillPath(const Brush& brush, const GraphicsPath& path) {
    return Paint(brush, &path, nullptr);
}

Status Graphics::FillRegion(const Brush& brush, const Region& region) {
    return Paint(brush, nullptr, &region);
}

Status Graphics::FillRectangle(const Brush& brush, RectF rect) {
    GraphicsPath path;
    if (path.AddRectangle(rect) != Status::Ok) {
        return status.Keep(Status::InvalidParameter);
    }
    return Paint(brush, &path, nullptr);
}

Status Graphics::DrawPath(const Pen& pen, const GraphicsPath& path) {
    if (!impl->Paints()) {
        return Status::Ok;
    }
    cairo_t* cr = impl->cr.get();
    PaintScope scope(cr);
    // Inset needs an inside, so one open figure in the path makes the whole stroke centred.
    const bool inset = pen.GetAlignment() == PenAlignment::Inset && path.AllFiguresClosed();
    const std::optional<RectF> area = StrokeArea(path, impl->world, pen, inset);
    if (!impl->Begin(area ? &*area : nullptr)) {
        return Status::Ok;
    }
    const Argb c = pen.GetColor();
    Cairo().setSourceRgba(cr, Channel(RedOf(c)), Channel(GreenOf(c)), Channel(BlueOf(c)),
                          Channel(AlphaOf(c)));
    // With a pen width of 3 the stroke is 6 wide; the clip cuts off the outer 3 and the inner 3
    // remain.
    if (inset) {
        // Inside closed figures only: clip to the figure and stroke twice as wide.
        TracePath(cr, path);
        Cairo().setFillRule(cr, path.GetFillMode() == FillMode::Winding ? CAIRO_FILL_RULE_WINDING
                                                                        : CAIRO_FILL_RULE_EVEN_ODD);
        Cairo().clip(cr);
    }
    // Traced again after an inset clip, because clipping consumes cairo's current path.
    TracePath(cr, path);
    double width = pen.GetWidth() * (inset ? 2.0 : 1.0);
    if (pen.GetWidth() == 0) {
        // This comes after the path was traced, so it affects the pen alone and the points stay
        // where the world transform put them.
        Cairo().identityMatrix(cr); // a zero-width pen is one device pixel wide
        width = 1.0;
    }
    Cairo().setLineWidth(cr, width);
    Cairo().setLineCap(cr, CapFor(pen.GetLineCap()));
    Cairo().setLineJoin(cr, JoinFor(pen.GetLineJoin()));
    Cairo().setMiterLimit(cr, pen.GetMiterLimit());
    std::vector<double> dashes;
    // Dash lengths are given in stroke widths: an entry of 3 with a width of 2 becomes 6 units. An
    // empty pattern passes a count of zero, which turns dashing off.
    for (float d : pen.GetDashPattern()) {
        dashes.push_back(d * width);
    }
    Cairo().setDash(cr, dashes.data(), static_cast<int>(dashes.size()),
                    pen.GetDashOffset() * width);
    Cairo().stroke(cr);
    return status.Keep(impl->End());
}

Status Graphics::DrawImage(const Bitmap& bitmap,
                           RectF d,
                           RectF source,
                           const ImageAttributes* attributes) {
    // A negative width or height mirrors the picture: the upper-right corner then lies left of the
    // upper-left one, and PixelsToWorld produces a negative factor.
    const PointF corners[3] = {{d.x, d.y}, {d.x + d.width, d.y}, {d.x, d.y + d.height}};
    return DrawImage(bitmap, std::span<const PointF, 3>(corners), source, attributes);
}

Status Graphics::DrawImage(const Bitmap& bitmap,
                           std::span<const PointF, 3> dest,
                           RectF src,
                           const ImageAttributes* attributes) {
    // Rejects zero source sides before PixelsToWorld divides by them. Negative ones pass.
    if (bitmap.GetWidth() == 0 || !Finite(src) || src.width == 0 || src.height == 0) {
        return status.Keep(Status::InvalidParameter);
    }
    const std::optional<cairo_matrix_t> placed = PixelsToWorld(dest, src);
    if (!placed) {
        return Status::Ok; // a flat destination shows nothing
    }
    const cairo_matrix_t toWorld = *placed;
    if (!impl->Paints()) {
        return Status::Ok;
    }
    cairo_t* cr = impl->cr.get();
    PaintScope scope(cr);
    if (!impl->Begin()) {
        return Status::Ok;
    }
    // Opaque pixels are their own premultiplied form: without a colour matrix the bitmap's
    // buffer is handed to cairo as it is (cairo only reads a source surface), so a large
    // picture is not copied for every drawing of it.
    std::vector<std::uint32_t> pixels;
    const bool asStored =
        (attributes == nullptr || !attributes->HasColorMatrix()) && bitmap.IsOpaque();
    if (!asStored) {
        pixels = bitmap.Premultiplied(attributes);
    }
    auto* data = asStored
                     ? reinterpret_cast<unsigned char*>(const_cast<Argb*>(bitmap.Pixels().data()))
                     : reinterpret_cast<unsigned char*>(pixels.data());
    // The stored buffer may have rows longer than the picture, counted in pixels; the
    // premultiplied copy is packed to the width.
    const int rowBytes = (asStored ? bitmap.GetStride() : bitmap.GetWidth()) * 4;
    Surface image(Cairo().imageSurfaceCreateForData(data, CAIRO_FORMAT_ARGB32, bitmap.GetWidth(),
                                                    bitmap.GetHeight(), rowBytes));
    // From here on one user unit is one bitmap pixel, which is why the source sits at (0, 0) and
    // the rectangle filled is the source rectangle.
    Cairo().transform(cr, &toWorld);
    Cairo().setSourceSurface(cr, image.get(), 0, 0);
    Cairo().patternSetFilter(Cairo().getSource(cr), FilterFor(impl->interpolation));
    // Padding repeats the border pixels, so filtering at the picture's edge does not blend in
    // transparency.
    Cairo().patternSetExtend(Cairo().getSource(cr), CAIRO_EXTEND_PAD);
    Cairo().rectangle(cr, src.x, src.y, src.width, src.height);
    Cairo().fill(cr);
    Status s = impl->End();
    Cairo().setSourceRgb(cr, 0, 0, 0); // drops the surface before its pixels go
    return status.Keep(s);
}

Status Graphics::FillMask(Argb colour,
                          std::span<const std::uint8_t> coverage,
                          int width,
                          int rows,
                          std::span<const PointF, 3> dest) {
    // The sign tests come first, so the casts in the size comparison cannot turn a negative number
    // into a huge one.
    if (width <= 0 || rows <= 0 ||
        coverage.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(rows)) {
        return status.Keep(Status::InvalidParameter);
    }
    const std::optional<cairo_matrix_t> toWorld =
        PixelsToWorld(dest, {0, 0, static_cast<float>(width), static_cast<float>(rows)});
    if (!toWorld || !impl->Paints()) {
        return Status::Ok;
    }
    // Cairo's 8-bit rows start on 4-byte boundaries: a mask of another width is copied into
    // such rows (a glyph's few hundred bytes; the cairo surface only reads them).
    const int stride = Cairo().formatStrideForWidth(CAIRO_FORMAT_A8, width);
    // Cairo answers -1 for a width it cannot handle.
    if (stride <= 0) {
        return status.Keep(Status::InvalidParameter);
    }
    std::vector<std::uint8_t> padded;
    const std::uint8_t* bytes = coverage.data();
    if (stride != width) {
        // A mask 5 wide gets rows of 8 bytes, the 3 extra ones zero. A mask 8 wide skips the copy
        // and is used directly.
        padded.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            std::copy_n(coverage.begin() + static_cast<std::ptrdiff_t>(row) * width, width,
                        padded.begin() + static_cast<std::ptrdiff_t>(row) * stride);
        }
        bytes = padded.data();
    }
    cairo_t* cr = impl->cr.get();
    PaintScope scope(cr);
    if (!impl->Begin()) {
        return Status::Ok;
    }
    Surface mask(Cairo().imageSurfaceCreateForData(const_cast<unsigned char*>(bytes),
                                                   CAIRO_FORMAT_A8, width, rows, stride));
    Pattern maskPattern(Cairo().patternCreateForSurface(mask.get()));
    // Coverage values are taken as they are, without blending neighbours.
    Cairo().patternSetFilter(maskPattern.get(), CAIRO_FILTER_NEAREST);
    Cairo().setSourceRgba(cr, Channel(RedOf(colour)), Channel(GreenOf(colour)),
                          Channel(BlueOf(colour)), Channel(AlphaOf(colour)));
    // The mask is placed by the matrix in force when it is applied, so this must precede the mask
    // call. The solid colour has no position and is unaffected.
    PlaceMask(cr, *toWorld, ToCairo(impl->world));
    Cairo().mask(cr, maskPattern.get());
    Status s = impl->End();
    Cairo().setSourceRgb(cr, 0, 0, 0);
    return status.Keep(s);
}

GraphicsState Graphics::Save() {
    // Restore does not wind the counter back, so a token it dropped is not handed out again for
    // the next save.
    const GraphicsState token = impl->nextToken++;
    impl->saved.push_back(
        {token, impl->world, impl->clip, impl->smoothing, impl->interpolation, impl->compositing});
    return token;
}

Status Graphics::Restore(GraphicsState token) {
    auto& saved = impl->saved;
    // Any outstanding token is accepted, not only the newest. After saves 1, 2 and 3, restoring 2
    // discards 2 and 3, and 1 can still be restored.
    auto it = std::find_if(saved.begin(), saved.end(),
                           [token](const SavedState& s) { return s.token == token; });
    if (it == saved.end()) {
        return status.Keep(Status::InvalidParameter);
    }
    impl->world = it->world;
    impl->clip = it->clip;
    impl->smoothing = it->smoothing;
    impl->interpolation = it->interpolation;
    impl->compositing = it->compositing;
    // Comes last because erasing invalidates the iterator the fields above are read through.
    saved.erase(it, saved.end());
    return Status::Ok;
}

} // namespace Vantrel::Platform::Gfx
