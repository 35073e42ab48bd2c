/*
 * Keeps an area as a tree of shapes joined by set operations and turns it into pixels only when
 * scans are asked for. Nodes are shared between regions and stay unchanged once in place, so an
 * edit builds new nodes and swaps the root. Simplify folds what it can, and the rest becomes a
 * Combine node, up to a depth limit. Evaluate carries a transform and a pixel window down to the
 * leaves and combines their cairo regions on the way back. Bounds come from a separate walk over
 * floating-point boxes and may exceed the real area.
 */
#include "platform/gfx/Region.h"

#include "platform/gfx/CairoLibrary.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/Matrix.h"
#include "platform/gfx/PathRasteriser.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::Platform::Gfx {

// One node of the tree; kind decides which of the other fields mean anything. Nodes are held
// through pointers to const because several regions may share them, so a change means making a new
// node.
struct Region::Node {
    enum class Kind { Empty, Infinite, Rect, Scans, Path, Combine };
    Kind kind = Kind::Empty;
    RectF rect;               // Rect: normalised
    std::vector<RectF> rects; // Scans: disjoint
    GraphicsPath path;        // Path
    // Used with left and right by Combine nodes only.
    CombineMode op = CombineMode::Intersect;
    std::shared_ptr<const Node> left, right;
    // Levels in the subtree: 1 for a leaf, one more than the deeper child for a Combine node.
    int depth = 1;
};

namespace {

using Node = Region::Node;
using NodePtr = std::shared_ptr<const Node>;
using Kind = Node::Kind;

// Curves of path regions are flattened to a tenth of a pixel before rasterising.
constexpr float kDeviceFlatness = 0.1f;
// The largest coordinate magnitude handled; the infinite area spans from minus this to plus this
// on both axes.
constexpr double kLimit = -static_cast<double>(Region::kInfiniteOrigin);

struct PixelRegionDestroy {
    void operator()(cairo_region_t* r) const noexcept { Cairo().regionDestroy(r); }
};
using PixelRegion = std::unique_ptr<cairo_region_t, PixelRegionDestroy>;

// Edges in double, from x0 and y0 up to x1 and y1.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Written as a negation so that a NaN edge also counts as empty.
    [[nodiscard]] bool Empty() const { return !(x0 < x1 && y0 < y1); }
};

constexpr Box kInfiniteBox{-kLimit, -kLimit, kLimit, kLimit};

Box Intersect(Box a, Box b) {
    Box r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    // Any empty overlap becomes the all-zero box, so inverted edges do not travel further.
    return r.Empty() ? Box{} : r;
}

Box Unite(Box a, Box b) {
    // An empty box must not take part in the minimum and maximum, or its zeros would stretch the
    // result to the origin.
    if (a.Empty()) {
        return b;
    }
    if (b.Empty()) {
        return a;
    }
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

NodePtr MakeLeaf(Kind kind) {
    auto n = std::make_shared<Node>();
    n->kind = kind;
    return n;
}

RectF Normalised(RectF r) {
    // A negative size means the rectangle extends the other way: x 10 with width -4 becomes x 6
    // with width 4.
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

NodePtr MakeRect(RectF r) {
    r = Normalised(r);
    // The negated test also turns a NaN size into an empty node.
    if (!(r.width > 0 && r.height > 0)) {
        return MakeLeaf(Kind::Empty);
    }
    auto n = std::make_shared<Node>();
    n->kind = Kind::Rect;
    n->rect = r;
    return n;
}

Box BoxOfPoints(std::span<const PointF> pts) {
    if (pts.empty()) {
        return {};
    }
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (PointF p : pts) {
        b = {std::min<double>(b.x0, p.x), std::min<double>(b.y0, p.y), std::max<double>(b.x1, p.x),
             std::max<double>(b.y1, p.y)};
    }
    return b;
}

Box RectBox(RectF r, const Matrix& m) {
    // All four corners are mapped, because under rotation or mirroring any of them can become an
    // extreme.
    PointF c[] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    m.TransformPoints(c);
    return BoxOfPoints(c);
}

bool AxisAligned(const Matrix& m) {
    // True for scaling, mirroring and quarter turns, where a rectangle stays a rectangle along the
    // axes.
    auto e = m.GetElements();
    return (e[1] == 0 && e[2] == 0) || (e[0] == 0 && e[3] == 0);
}

// Gives a box that encloses the node after the transform, without rasterising. It is an upper
// bound: for Exclude, for instance, it is the whole left box, whatever the right side removes.
Box DeviceBox(const Node& n, const Matrix& m) {
    switch (n.kind) {
    case Kind::Empty:
        return {};
    case Kind::Infinite:
        return kInfiniteBox;
    case Kind::Rect:
        return RectBox(n.rect, m);
    case Kind::Scans: {
        Box b;
        for (RectF r : n.rects) {
            b = Unite(b, RectBox(r, m));
        }
        return b;
    }
    case Kind::Path: {
        RectF r = n.path.GetBounds(&m);
        return {r.x, r.y, double{r.x} + r.width, double{r.y} + r.height};
    }
    case Kind::Combine:
        break;
    }
    switch (n.op) {
    case CombineMode::Intersect:
        return Intersect(DeviceBox(*n.left, m), DeviceBox(*n.right, m));
    case CombineMode::Exclude:
        return DeviceBox(*n.left, m);
    case CombineMode::Complement:
        return DeviceBox(*n.right, m);
    // Union and Xor can reach into both children.
    default:
        return Unite(DeviceBox(*n.left, m), DeviceBox(*n.right, m));
    }
}

int ToPixel(double v) {
    // Clamping comes first, because converting a double outside int's range is undefined.
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// Pixels whose centres lie in the box.
Rect CentrePixels(Box b) {
    if (b.Empty()) {
        return {};
    }
    // A centre on the left edge is inside and one on the right edge is not. From 0.5 to 2.5 this
    // gives ceil(0) = 0 and ceil(2) = 2, so pixels 0 and 1; boxes sharing an edge therefore never
    // claim the same pixel.
    const int x0 = ToPixel(std::ceil(b.x0 - 0.5)), x1 = ToPixel(std::ceil(b.x1 - 0.5));
    const int y0 = ToPixel(std::ceil(b.y0 - 0.5)), y1 = ToPixel(std::ceil(b.y1 - 0.5));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A window that surely holds every pixel of the box.
Rect OuterPixels(Box b) {
    if (b.Empty()) {
        return {};
    }
    // Rounds outward and adds one pixel on each side: 1.2 to 3.4 becomes 0 to 5.
    const int x0 = ToPixel(std::floor(b.x0) - 1), x1 = ToPixel(std::ceil(b.x1) + 1);
    const int y0 = ToPixel(std::floor(b.y0) - 1), y1 = ToPixel(std::ceil(b.y1) + 1);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Clip(Rect a, Rect b) {
    const long x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const long x1 = std::min(long{a.x} + a.width, long{b.x} + b.width);
    const long y1 = std::min(long{a.y} + a.height, long{b.y} + b.height);
    // Rectangles that only touch have no common pixels and give the empty one.
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
            static_cast<int>(y1 - y0)};
}

PixelRegion FromRect(Rect r) {
    cairo_rectangle_int_t cr{r.x, r.y, r.width, r.height};
    if (r.width <= 0 || r.height <= 0) {
        return PixelRegion(Cairo().regionCreate());
    }
    return PixelRegion(Cairo().regionCreateRectangle(&cr));
}

PixelRegion FromRects(const std::vector<Rect>& rects) {
    std::vector<cairo_rectangle_int_t> cr;
    cr.reserve(rects.size());
    for (const Rect& r : rects) {
        cr.push_back({r.x, r.y, r.width, r.height});
    }
    return PixelRegion(Cairo().regionCreateRectangles(cr.data(), static_cast<int>(cr.size())));
}

PixelRegion Rasterise(GraphicsPath path, const Matrix& m, Rect window) {
    // The path was taken by value, so flattening into device space does not alter the node's own
    // path.
    path.Flatten(&m, kDeviceFlatness);
    const RectF b = path.GetBounds();
    // Cutting the window to the path's own box keeps the mask no larger than the shape needs.
    window = Clip(window, OuterPixels({b.x, b.y, double{b.x} + b.width, double{b.y} + b.height}));
    return FromRects(RasterisePath(path, window));
}

GraphicsPath RectsAsPath(std::span<const RectF> rects) {
    // Winding makes overlapping rectangles add up; with the even-odd rule their overlap would
    // become a hole.
    GraphicsPath p(FillMode::Winding);
    for (RectF r : rects) {
        p.AddRectangle(r);
    }
    return p;
}

// Declared early because Evaluate and EvaluateCombine call each other.
PixelRegion Evaluate(const Node& n, const Matrix& m, Rect window);

PixelRegion EvaluateRects(std::span<const RectF> rects, const Matrix& m, Rect window) {
    // Rotated or skewed rectangles need the mask; the others can be worked out directly from pixel
    // centres.
    if (!AxisAligned(m)) {
        return Rasterise(RectsAsPath(rects), m, window);
    }
    PixelRegion out(Cairo().regionCreate());
    for (RectF r : rects) {
        PixelRegion one = FromRect(Clip(window, CentrePixels(RectBox(r, m))));
        Cairo().regionUnion(out.get(), one.get());
    }
    return out;
}

PixelRegion EvaluateCombine(const Node& n, const Matrix& m, Rect window) {
    // No pixel outside the node's box can be in the result, so the children are not asked for
    // more.
    window = Clip(window, OuterPixels(DeviceBox(n, m)));
    // For these two operations, right-hand pixels outside the left result cannot change the
    // outcome. Complement starts from the right side, and Union and Xor keep pixels of both, so
    // they need the full window.
    const bool leftLimitsRight = n.op == CombineMode::Intersect || n.op == CombineMode::Exclude;
    PixelRegion left = Evaluate(*n.left, m, window);
    Rect rightWindow = window;
    if (leftLimitsRight) {
        cairo_rectangle_int_t e;
        Cairo().regionGetExtents(left.get(), &e);
        // An empty left side gives an empty window here, and Evaluate then returns without
        // visiting the right subtree.
        rightWindow = Clip(window, {e.x, e.y, e.width, e.height});
    }
    PixelRegion right = Evaluate(*n.right, m, rightWindow);
    switch (n.op) {
    case CombineMode::Intersect:
        Cairo().regionIntersect(left.get(), right.get());
        return left;
    case CombineMode::Union:
        Cairo().regionUnion(left.get(), right.get());
        return left;
    case CombineMode::Xor:
        Cairo().regionXor(left.get(), right.get());
        return left;
    case CombineMode::Exclude:
        Cairo().regionSubtract(left.get(), right.get());
        return left;
    case CombineMode::Complement:
        // The operands are swapped: what is left of the right side is the result.
        Cairo().regionSubtract(right.get(), left.get());
        return right;
    // Simplify settles Replace before a Combine node would be built.
    case CombineMode::Replace:
        break;
    }
    return right;
}

PixelRegion Evaluate(const Node& n, const Matrix& m, Rect window) {
    // Ends the descent early when the narrowing above has left nothing to look at.
    if (window.width <= 0 || window.height <= 0) {
        return PixelRegion(Cairo().regionCreate());
    }
    switch (n.kind) {
    case Kind::Empty:
        return PixelRegion(Cairo().regionCreate());
    case Kind::Infinite:
        // An unbounded area is represented by just the part that was asked for.
        return FromRect(window);
    case Kind::Rect:
        return EvaluateRects(std::span<const RectF>(&n.rect, 1), m, window);
    case Kind::Scans:
        return EvaluateRects(n.rects, m, window);
    case Kind::Path:
        return Rasterise(n.path, m, window);
    case Kind::Combine:
        break;
    }
    return EvaluateCombine(n, m, window);
}

std::vector<Rect> ScansOf(const cairo_region_t* region) {
    std::vector<Rect> out;
    const int count = Cairo().regionNumRectangles(region);
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        Cairo().regionGetRectangle(region, i, &r);
        out.push_back({r.x, r.y, r.width, r.height});
    }
    return out;
}

// Returns the transformed subtree as new nodes, as the old ones may belong to other regions too.
// Empty and infinite leaves are not affected by a transform and are shared as they are.
NodePtr TransformNode(const NodePtr& n, const Matrix& m) {
    switch (n->kind) {
    case Kind::Empty:
    case Kind::Infinite:
        return n;
    case Kind::Rect:
    case Kind::Scans: {
        const std::span<const RectF> rects = n->kind == Kind::Rect
                                                 ? std::span<const RectF>(&n->rect, 1)
                                                 : std::span<const RectF>(n->rects);
        auto out = std::make_shared<Node>();
        if (AxisAligned(m)) {
            out->kind = Kind::Scans;
            for (RectF r : rects) {
                // Taking the box of the mapped corners keeps sizes positive under mirroring.
                Box b = RectBox(r, m);
                out->rects.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0),
                                      static_cast<float>(b.x1 - b.x0),
                                      static_cast<float>(b.y1 - b.y0)});
            }
            // A lone rectangle goes back to the Rect kind, which Simplify can intersect directly.
            if (out->rects.size() == 1) {
                out->kind = Kind::Rect;
                out->rect = out->rects[0];
                out->rects.clear();
            }
            return out;
        }
        // A rotated or skewed rectangle no longer fits RectF, so it continues as a path.
        out->kind = Kind::Path;
        out->path = RectsAsPath(rects);
        out->path.Transform(m);
        return out;
    }
    case Kind::Path: {
        auto out = std::make_shared<Node>(*n);
        out->path.Transform(m);
        return out;
    }
    case Kind::Combine:
        break;
    }
    // The copy keeps the operation and the depth, which stay right because the children keep their
    // shape as trees.
    auto out = std::make_shared<Node>(*n);
    out->left = TransformNode(n->left, m);
    out->right = TransformNode(n->right, m);
    return out;
}

// Folds the combinations whose result is one of their parts, so clips built by repeated
// intersection stay shallow.
NodePtr Simplify(const NodePtr& a, const NodePtr& b, CombineMode mode) {
    // A null result means that nothing can be folded and the caller has to build a Combine node.
    const bool aEmpty = a->kind == Kind::Empty, bEmpty = b->kind == Kind::Empty;
    const bool aInf = a->kind == Kind::Infinite, bInf = b->kind == Kind::Infinite;
    switch (mode) {
    case CombineMode::Replace:
        return b;
    case CombineMode::Intersect:
        if (aEmpty || bInf) {
            return a;
        }
        if (bEmpty || aInf) {
            return b;
        }
        // Clipping 0..10 with 5..15 on both axes gives one rectangle at (5, 5) of size 5 x 5.
        // Disjoint rectangles give a zero box, which MakeRect turns into an empty leaf.
        if (a->kind == Kind::Rect && b->kind == Kind::Rect) {
            Box r = Intersect(RectBox(a->rect, Matrix()), RectBox(b->rect, Matrix()));
            return MakeRect({static_cast<float>(r.x0), static_cast<float>(r.y0),
                             static_cast<float>(r.x1 - r.x0), static_cast<float>(r.y1 - r.y0)});
        }
        return nullptr;
    case CombineMode::Union:
    case CombineMode::Xor:
        if (aEmpty) {
            return b;
        }
        if (bEmpty) {
            return a;
        }
        // Union with an infinite side is infinite. Xor with one is the other side's inverse, which
        // no leaf can express.
        return mode == CombineMode::Union && (aInf || bInf) ? (aInf ? a : b) : nullptr;
    case CombineMode::Exclude:
        // Taking something from nothing, or nothing from something, leaves a unchanged.
        if (aEmpty || bEmpty) {
            return a;
        }
        return bInf ? MakeLeaf(Kind::Empty) : nullptr;
    case CombineMode::Complement:
        // Complement is Exclude with the sides exchanged, so a single set of rules serves both.
        return Simplify(b, a, CombineMode::Exclude);
    }
    return nullptr;
}

// One figure of four corners (a fifth repeating the first may close it) joined by lines that
// run along the axes, horizontal and vertical in turn: a rectangle, maybe of no area.
bool IsAxisRectangle(const GraphicsPath& path) {
    std::span<const PointF> points = path.GetPathPoints();
    std::span<const std::uint8_t> types = path.GetPathTypes();
    // The closing fifth point is dropped so that the corner checks below can assume exactly four.
    if (points.size() == 5 && points[4] == points[0]) {
        points = points.first(4);
        types = types.first(4);
    }
    if (points.size() != 4 || (types[0] & kPathTypeMask) != kPathStart) {
        return false;
    }
    for (std::size_t i = 1; i < types.size(); ++i) {
        if ((types[i] & kPathTypeMask) != kPathLine) {
            return false;
        }
    }
    // Each test covers the edge from corner i to the next, and the modulo joins the last corner to
    // the first.
    const auto horizontal = [&](std::size_t i) { return points[i].y == points[(i + 1) % 4].y; };
    const auto vertical = [&](std::size_t i) { return points[i].x == points[(i + 1) % 4].x; };
    // Either direction may come first, but the two must alternate.
    return (horizontal(0) && vertical(1) && horizontal(2) && vertical(3)) ||
           (vertical(0) && horizontal(1) && vertical(2) && horizontal(3));
}

bool IsRectangularNode(const Node& n) {
    switch (n.kind) {
    case Kind::Empty:
    case Kind::Infinite:
    case Kind::Rect:
        return true;
    case Kind::Scans:
        return n.rects.size() <= 1;
    case Kind::Path:
        return IsAxisRectangle(n.path);
    case Kind::Combine:
        break;
    }
    // Only an intersection of rectangles is sure to be one. Other combinations answer false, even
    // when their result happens to be rectangular.
    return n.op == CombineMode::Intersect && IsRectangularNode(*n.left) &&
           IsRectangularNode(*n.right);
}

bool Finite(RectF r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
           std::isfinite(r.height);
}

bool Finite(const Matrix& m) {
    auto e = m.GetElements();
    return std::all_of(e.begin(), e.end(), [](float v) { return std::isfinite(v); });
}

} // namespace

Region::Region() : root(MakeLeaf(Kind::Infinite)) {}

Region::Region(RectF rect) : root(MakeRect(rect)) {
    // MakeRect lets an infinite size through as larger than 0, so the root is replaced here.
    if (!Finite(rect)) {
        root = MakeLeaf(Kind::Empty);
        status.Keep(Status::InvalidParameter);
    }
}

Region::Region(const GraphicsPath& path) {
    auto n = std::make_shared<Node>();
    n->kind = Kind::Path;
    // The path is copied, so later changes to the caller's path do not reach the region.
    n->path = path;
    root = std::move(n);
}

Region Region::FromScans(std::span<const Rect> scans) {
    auto n = std::make_shared<Node>();
    n->kind = Kind::Scans;
    for (const Rect& r : scans) {
        n->rects.push_back({static_cast<float>(r.x), static_cast<float>(r.y),
                            static_cast<float>(r.width), static_cast<float>(r.height)});
    }
    // No scans means an empty region, and the explicit kind lets Simplify recognise it.
    if (n->rects.empty()) {
        n->kind = Kind::Empty;
    }
    return Region(NodePtr(std::move(n)));
}

void Region::MakeInfinite() {
    root = MakeLeaf(Kind::Infinite);
}
void Region::MakeEmpty() {
    root = MakeLeaf(Kind::Empty);
}

Status Region::CombineNode(std::shared_ptr<const Node> other, CombineMode mode) {
    // Tried first, so a foldable edit succeeds even when the tree is already at its depth limit.
    if (NodePtr simple = Simplify(root, other, mode)) {
        root = std::move(simple);
        return Status::Ok;
    }
    const int depth = std::max(root->depth, other->depth) + 1;
    // The limit bounds the recursion of the functions that walk the tree. Joining depths 1 and 3
    // would give 4; past the limit the region stays unchanged.
    if (depth > kMaxDepth) {
        return status.Keep(Status::ValueOverflow);
    }
    auto n = std::make_shared<Node>();
    n->kind = Kind::Combine;
    n->op = mode;
    n->left = root;
    n->right = std::move(other);
    n->depth = depth;
    root = std::move(n);
    return Status::Ok;
}

Status Region::Combine(const Region& other, CombineMode mode) {
    // Both regions share the other's nodes from now on; no shapes are copied.
    return CombineNode(other.root, mode);
}

Status Region::Combine(RectF rect, CombineMode mode) {
    if (!Finite(rect)) {
        return status.Keep(Status::InvalidParameter);
    }
    return CombineNode(MakeRect(rect), mode);
}

Status Region::Combine(const GraphicsPath& path, CombineMode mode) {
    // The temporary region wraps the path in a leaf, which outlives it through the shared pointer.
    return CombineNode(Region(path).root, mode);
}

Status Region::Transform(const Matrix& matrix) {
    // Checked before the walk, so a refused matrix leaves the region untouched.
    if (!Finite(matrix)) {
        return status.Keep(Status::InvalidParameter);
    }
    root = TransformNode(root, matrix);
    return Status::Ok;
}

// Bounds are in the region's own coordinates and can be larger than the covered area, as they come
// from DeviceBox.
RectF Region::GetBounds() const {
    if (root->kind == Kind::Infinite) {
        return {kInfiniteOrigin, kInfiniteOrigin, kInfiniteSize, kInfiniteSize};
    }
    Box b = DeviceBox(*root, Matrix());
    if (b.Empty()) {
        return {};
    }
    return {static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1 - b.x0),
            static_cast<float>(b.y1 - b.y0)};
}

bool Region::IsInfinite() const {
    return root->kind == Kind::Infinite;
}

bool Region::IsRectangular() const {
    return IsRectangularNode(*root);
}

bool Region::IsEmpty(const Matrix& toDevice) const {
    if (root->kind == Kind::Empty) {
        return true;
    }
    // Empty here means that no pixel centre is covered: a rectangle from 0.1 to 0.3 under the
    // identity has area but counts as empty.
    return GetRegionScansCount(toDevice) == 0;
}

bool Region::IsEmpty(const Graphics& graphics) const {
    return IsEmpty(graphics.GetTransform());
}

// Uses the whole supported coordinate range as the window.
std::vector<Rect> Region::GetRegionScans(const Matrix& toDevice) const {
    const auto infinite = static_cast<int>(kInfiniteOrigin);
    const auto size = static_cast<int>(kInfiniteSize);
    return GetRegionScans(toDevice, {infinite, infinite, size, size});
}

std::vector<Rect> Region::GetRegionScans(const Matrix& toDevice, Rect window) const {
    if (!Finite(toDevice)) {
        // The failure can be recorded although the method is const; the caller sees an empty list,
        // and IsEmpty then reports true.
        status.Keep(Status::InvalidParameter);
        return {};
    }
    PixelRegion pixels = Evaluate(*root, toDevice, window);
    return ScansOf(pixels.get());
}

int Region::GetRegionScansCount(const Matrix& toDevice) const {
    // Evaluates the whole region just to count, so it costs as much as fetching the scans.
    return static_cast<int>(GetRegionScans(toDevice).size());
}

int Region::Depth() const {
    return root->depth;
}

} // namespace Vantrel::Platform::Gfx
