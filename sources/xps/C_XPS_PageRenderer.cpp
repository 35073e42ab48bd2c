/*
 * Draws the element tree of one page onto a Graphics and, when asked, records its characters,
 * links and named areas. Render sets the page transform and starts Walk, which hands each child to
 * a draw method and runs again for nested canvases. Transforms and clips build up in the graphics
 * state under a guard in each draw method, while opacity travels down as a multiplied argument.
 * Resources and navigation scopes are stacks, left in the reverse of the order they were entered.
 * Recorded positions are device coordinates divided by `devicePerPoint`, so Render has to set that
 * before anything is drawn.
 */
#include "sources/xps/C_XPS_PageRenderer.h"

#include "convert/model/S_FixedPosSize_GlyphList.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/GraphicsStateGuard.h"
#include "platform/gfx/LinearGradientBrush.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/RadialGradientBrush.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/text/Utf.h"
#include "sources/xps/C_XPS_Exception.h"
#include "sources/xps/C_XPS_FontCache.h"
#include "sources/xps/C_XPS_Package.h"
#include "sources/xps/XpsBrush.h"
#include "sources/xps/XpsGlyphIndices.h"
#include "sources/xps/XpsPathGeometry.h"
#include "sources/xps/XpsText.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Vantrel::QST {

using namespace Platform::Gfx;
using Platform::Xml::XmlNode;

namespace {

double Opacity(XmlNode element) {
    return std::clamp(ParseXpsNumber(element.Attribute("Opacity").value_or("1")).value_or(1.0), 0.0,
                      1.0);
}

// Scales the alpha the colour already has: 0x80FF0000 at 0.5 goes from alpha 128 to 64 and becomes
// 0x40FF0000.
Argb WithOpacity(Argb colour, double opacity) {
    const double alpha = AlphaOf(colour) * std::clamp(opacity, 0.0, 1.0);
    return (colour & 0x00FFFFFFU) | (static_cast<Argb>(std::lround(alpha)) << 24U);
}

// Appends a path's figures to another, through a matrix.
class TransformingSink final : public PathSink {
  public:
    TransformingSink(GraphicsPath& into, const Matrix& m) : into(into), m(m) {}
    void MoveTo(PointF p) override {
        into.StartFigure();
        last = m.Transform(p);
        pending = true;
    }
    void LineTo(PointF p) override {
        const PointF q = m.Transform(p);
        (void)into.AddLine(last, q);
        last = q;
        pending = false;
    }
    void CurveTo(PointF c1, PointF c2, PointF end) override {
        const PointF q = m.Transform(end);
        (void)into.AddBezier(last, m.Transform(c1), m.Transform(c2), q);
        last = q;
        pending = false;
    }
    void Close() override {
        if (!pending) {
            into.CloseFigure();
        }
    }

  private:
    GraphicsPath& into;
    const Matrix& m;
    PointF last;
    // True after a MoveTo that no segment has followed yet. Close then does nothing, because the
    // figure has no segment to close.
    bool pending = false;
};

LineCap CapOf(std::string_view text) {
    if (text == "Round") {
        return LineCap::Round;
    }
    if (text == "Square") {
        return LineCap::Square;
    }
    return LineCap::Flat;
}

LineJoin JoinOf(std::string_view text) {
    if (text == "Round") {
        return LineJoin::Round;
    }
    if (text == "Bevel") {
        return LineJoin::Bevel;
    }
    return LineJoin::Miter;
}

double Number(XmlNode element, std::string_view attribute, double fallback) {
    return ParseXpsNumber(element.Attribute(attribute).value_or("")).value_or(fallback);
}

// The unit-length direction and length of a vector through the world transform.
// Links and names one page records, at most: far past what a reader could follow.
constexpr std::size_t kMaxLinksPerPage = 100000;

void Extend(S_XPS_Box& box, const S_XPS_Box& more) {
    box = {std::min(box.left, more.left), std::min(box.top, more.top),
           std::max(box.right, more.right), std::max(box.bottom, more.bottom)};
}

double Length(PointF v) {
    return std::hypot(double{v.x}, double{v.y});
}

} // namespace

// The parameter is copied into `pagePart` and then moved into `resources`. Members are initialised
// in declaration order, so `pagePart` has to stay declared before `resources`. A null `glyphs`
// turns character recording off.
C_XPS_PageRenderer::C_XPS_PageRenderer(const C_XPS_Package& package,
                                       C_XPS_FontCache& fonts,
                                       const S_XPS_Limits& limits,
                                       std::string pagePart,
                                       Graphics& graphics,
                                       S_FixedPosSize_GlyphList* glyphs)
    : package(package), fonts(fonts), limits(limits), pagePart(pagePart), graphics(graphics),
      glyphs(glyphs), resources(package, std::move(pagePart)) {}

void C_XPS_PageRenderer::Render(XmlNode fixedPage,
                                const Matrix& pageToDevice,
                                double devicePerPointValue) {
    devicePerPoint = devicePerPointValue;
    const GraphicsStateGuard guard(graphics);
    graphics.SetSmoothingMode(SmoothingMode::AntiAlias);
    graphics.SetInterpolationMode(InterpolationMode::HighQualityBilinear);
    graphics.SetCompositingMode(CompositingMode::SourceOver);
    graphics.MultiplyTransform(pageToDevice, MatrixOrder::Prepend);
    Walk(fixedPage, 1.0, 0);
}

void C_XPS_PageRenderer::Walk(XmlNode parent, double opacity, int depth) {
    if (depth > limits.maxXmlDepth) {
        throw C_XPS_Exception("elements nested deeper than " + std::to_string(limits.maxXmlDepth) +
                              " levels");
    }
    const std::string resourcesName = std::string(parent.Name()) + ".Resources";
    bool pushed = false;
    // Resources are pushed in a pass of their own, so children can use them wherever the resources
    // element stands among its siblings. Only the first such element counts, which keeps one Pop
    // matching one Push.
    for (XmlNode child = parent.FirstChildElement(); !child.IsNull();
         child = child.NextSiblingElement()) {
        if (child.Name() == resourcesName && !pushed) {
            resources.Push(child);
            pushed = true;
        }
    }
    for (XmlNode child = parent.FirstChildElement(); !child.IsNull();
         child = child.NextSiblingElement()) {
        if (navigation == nullptr) {
            DrawElement(child, opacity, depth);
            continue;
        }
        S_NavigationScope scope = EnterNavigation(child);
        DrawElement(child, opacity, depth);
        LeaveNavigation(std::move(scope));
    }
    if (pushed) {
        resources.Pop();
    }
}

// Other names draw nothing, which is how property elements such as "Canvas.Resources" are passed
// over when Walk visits the children. Only a Canvas adds to the depth that Walk checks.
void C_XPS_PageRenderer::DrawElement(XmlNode element, double opacity, int depth) {
    const std::string_view name = element.Name();
    if (name == "Canvas") {
        DrawCanvas(element, opacity, depth + 1);
    } else if (name == "Path") {
        DrawPath(element, opacity);
    } else if (name == "Glyphs") {
        DrawGlyphs(element, opacity);
    }
}

// Opens the link and the name an element carries, and returns what LeaveNavigation needs to put
// the outer state back. A nested link takes over until it is left. The name count is taken before
// the element's own name is added, so leaving drops that name as well. Needs `navigation` to be
// set.
C_XPS_PageRenderer::S_NavigationScope C_XPS_PageRenderer::EnterNavigation(XmlNode element) {
    S_NavigationScope scope;
    if (const auto uri = element.Attribute("FixedPage.NavigateUri")) {
        scope = {std::move(currentUri), openNames.size(), currentLink, true};
        currentUri = TrimXpsBlanks(*uri);
        currentLink.reset();
    }
    scope.openNames = openNames.size();
    if (const auto name = element.Attribute("Name");
        name && !name->empty() && navigation->anchors.size() < kMaxLinksPerPage) {
        openNames.push_back({std::string(*name), false, {}});
    }
    return scope;
}

// A name whose element drew nothing leaves no anchor. Names close from the innermost outwards, so
// a child's anchor is stored before its parent's.
void C_XPS_PageRenderer::LeaveNavigation(S_NavigationScope scope) {
    while (openNames.size() > scope.openNames) {
        const S_OpenName& open = openNames.back();
        if (open.drawn) {
            navigation->anchors.push_back({open.name, open.box});
        }
        openNames.pop_back();
    }
    // Restoring the link index along with the address lets the outer element go on growing the
    // link it had begun, instead of starting a second one.
    if (scope.carriesUri) {
        currentUri = std::move(scope.outerUri);
        currentLink = scope.outerLink;
    }
}

// Takes a box in device units and stores it in points: with `devicePerPoint` 2, x 100 and width 40
// become left 50 and right 70. Boxes with a negative or non-finite size are dropped before they
// can distort the areas they would be merged into.
void C_XPS_PageRenderer::NoteDrawn(const RectF& deviceBox) {
    if (navigation == nullptr || !std::isfinite(deviceBox.width) ||
        !std::isfinite(deviceBox.height) || deviceBox.width < 0 || deviceBox.height < 0) {
        return;
    }
    const S_XPS_Box box{deviceBox.x / devicePerPoint, deviceBox.y / devicePerPoint,
                        (deviceBox.x + deviceBox.width) / devicePerPoint,
                        (deviceBox.y + deviceBox.height) / devicePerPoint};
    // Everything drawn inside the element that carries the link is one link.
    if (currentLink) {
        Extend(navigation->links[*currentLink].box, box);
    } else if (!currentUri.empty() && navigation->links.size() < kMaxLinksPerPage) {
        currentLink = navigation->links.size();
        navigation->links.push_back({box, currentUri});
    }
    // All open names grow, not just the innermost, so the area of a named canvas covers what is
    // drawn by the elements within it.
    for (S_OpenName& open : openNames) {
        if (!open.drawn) {
            open.box = box;
            open.drawn = true;
        } else {
            Extend(open.box, box);
        }
    }
}

// Changes the graphics state without restoring it, so the caller must already hold a
// GraphicsStateGuard. The transform goes first so that the clip is set in the element's own,
// transformed coordinates; intersecting keeps the clips of enclosing canvases in force.
void C_XPS_PageRenderer::EnterElement(XmlNode element, std::string_view name) {
    const Matrix transform = ReadTransform(element, "RenderTransform",
                                           std::string(name) + ".RenderTransform", resources);
    if (!transform.IsIdentity()) {
        graphics.MultiplyTransform(transform, MatrixOrder::Prepend);
    }
    if (const auto clip =
            ReadElementGeometry(element, "Clip", std::string(name) + ".Clip", resources, limits)) {
        graphics.SetClip(*clip, CombineMode::Intersect);
    }
}

void C_XPS_PageRenderer::DrawCanvas(XmlNode canvas, double opacity, int depth) {
    const GraphicsStateGuard guard(graphics);
    EnterElement(canvas, "Canvas");
    // Opacities multiply on the way down: a 0.5 canvas inside another 0.5 canvas passes 0.25 to
    // its children.
    Walk(canvas, opacity * Opacity(canvas), depth);
}

std::optional<S_XPS_Brush> C_XPS_PageRenderer::ElementBrush(XmlNode element,
                                                            std::string_view attribute,
                                                            std::string_view property) const {
    // The attribute wins when both forms are present: even one that yields no brush keeps the
    // property element from being read.
    if (const auto text = element.Attribute(attribute)) {
        return ReadBrushText(*text, resources, pagePart);
    }
    const XmlNode value = PropertyValue(element, property);
    return value.IsNull() ? std::nullopt : ReadBrushElement(value, resources, pagePart);
}

void C_XPS_PageRenderer::DrawPath(XmlNode path, double opacity) {
    const GraphicsStateGuard guard(graphics);
    EnterElement(path, "Path");
    opacity *= Opacity(path);
    const auto geometry = ReadElementGeometry(path, "Data", "Path.Data", resources, limits);
    if (!geometry || geometry->GetPointCount() == 0) {
        return;
    }
    // The area is noted before any brush is read, so a path with neither fill nor stroke still
    // counts towards its link and names. The stroke's width is not included.
    if (navigation != nullptr) {
        const Matrix world = graphics.GetTransform();
        NoteDrawn(geometry->GetBounds(&world));
    }
    if (const auto fill = ElementBrush(path, "Fill", "Path.Fill")) {
        Fill(*geometry, *fill, opacity);
    }
    const auto stroke = ElementBrush(path, "Stroke", "Path.Stroke");
    if (!stroke) {
        return;
    }
    const double thickness = std::abs(Number(path, "StrokeThickness", 1.0));
    if (thickness == 0) {
        return;
    }
    Pen pen(WithOpacity(stroke->RepresentativeColour(), opacity), static_cast<float>(thickness));
    pen.SetLineJoin(JoinOf(path.Attribute("StrokeLineJoin").value_or("Miter")));
    pen.SetMiterLimit(static_cast<float>(std::max(1.0, Number(path, "StrokeMiterLimit", 10.0))));
    pen.SetLineCap(CapOf(path.Attribute("StrokeStartLineCap").value_or("Flat")));
    if (const auto dashes = path.Attribute("StrokeDashArray")) {
        std::vector<float> lengths;
        std::string_view rest = *dashes;
        // Reads up to 64 numbers split by a blank or a comma: "2 1" gives 2, then 1. An unreadable
        // number ends the list but keeps those before it.
        while (!(rest = TrimXpsBlanks(rest)).empty() && lengths.size() < 64) {
            const std::size_t end = rest.find_first_of(" \t\r\n,");
            const auto value = ParseXpsNumber(rest.substr(0, end));
            if (!value) {
                break;
            }
            // A dash of length 0 (a dot drawn by its caps) still needs a length here.
            lengths.push_back(static_cast<float>(std::max(*value, 0.01)));
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
        // Dashes and gaps come in pairs, so an empty list or an odd count leaves the line solid.
        if (lengths.size() % 2 == 0 && !lengths.empty()) {
            pen.SetDashPattern(lengths);
            pen.SetDashOffset(static_cast<float>(Number(path, "StrokeDashOffset", 0.0)));
            pen.SetLineCap(CapOf(path.Attribute("StrokeDashCap").value_or("Flat")));
        }
    }
    graphics.DrawPath(pen, *geometry);
}

// For gradients, the path is taken into the brush's space with the inverse transform and drawn
// under the forward one. The shape lands where it was, while the brush's points and radii are used
// in their own coordinates. A transform with no inverse draws nothing.
void C_XPS_PageRenderer::Fill(const GraphicsPath& path, const S_XPS_Brush& brush, double opacity) {
    if (brush.kind == XpsBrushKind::Solid) {
        graphics.FillPath(SolidBrush(WithOpacity(brush.colour, opacity)), path);
        return;
    }
    if (brush.kind == XpsBrushKind::Image) {
        FillImage(path, brush, opacity);
        return;
    }
    std::vector<Argb> colours;
    std::vector<float> positions;
    for (const GradientStop& stop : brush.stops) {
        colours.push_back(WithOpacity(stop.colour, opacity));
        positions.push_back(stop.position);
    }
    Matrix toBrush = brush.transform;
    if (brush.kind == XpsBrushKind::Radial && brush.radiusX > 0 && brush.radiusY > 0) {
        // The ellipse becomes a circle of radius RadiusX in the brush's own space.
        toBrush.Multiply(Matrix(1, 0, 0, static_cast<float>(brush.radiusY / brush.radiusX), 0, 0),
                         MatrixOrder::Prepend);
    }
    Matrix inverse = toBrush;
    if (inverse.Invert() != Status::Ok) {
        return;
    }
    GraphicsPath local = path;
    local.Transform(inverse);
    const GraphicsStateGuard guard(graphics);
    graphics.MultiplyTransform(toBrush, MatrixOrder::Prepend);
    if (brush.kind == XpsBrushKind::Linear) {
        // A gradient line of no length has no direction, so the last colour fills the whole shape.
        // This needs at least one stop.
        if (brush.start == brush.end) {
            graphics.FillPath(SolidBrush(colours.back()), local);
            return;
        }
        LinearGradientBrush fill(brush.start, brush.end, colours.front(), colours.back());
        fill.SetWrapMode(brush.wrap);
        fill.SetInterpolationColors(colours, positions);
        graphics.FillPath(fill, local);
        return;
    }
    if (!(brush.radiusX > 0) || !(brush.radiusY > 0)) {
        return;
    }
    // Offsets the vertical scaling put into `toBrush`. With radii 20 and 10 that scaling is 0.5
    // and `squash` is 2, so a centre at y 30 is given as 60 and lands back on 30.
    const auto squash = static_cast<float>(brush.radiusX / brush.radiusY);
    const PointF centre{brush.centre.x, brush.centre.y * squash};
    const PointF origin{brush.origin.x, brush.origin.y * squash};
    RadialGradientBrush fill(origin, 0.0F, centre, static_cast<float>(brush.radiusX), colours,
                             positions);
    fill.SetExtend(true, true);
    graphics.FillPath(fill, local);
}

void C_XPS_PageRenderer::FillImage(const GraphicsPath& path,
                                   const S_XPS_Brush& brush,
                                   double opacity) {
    // Counted ahead of the early returns, so pictures that are not painted or cannot be loaded are
    // included.
    ++pictures;
    if (!graphics.Paints() || !imageLoader) {
        return;
    }
    const std::optional<S_Picture> picture = imageLoader(brush.imagePart);
    if (!picture || picture->bitmap.GetWidth() <= 0 || picture->bitmap.GetHeight() <= 0) {
        return;
    }
    const Bitmap* bitmap = &picture->bitmap;
    const GraphicsStateGuard guard(graphics);
    // The clip is set before the brush transform is applied, since the path is in the element's
    // coordinates and not the brush's.
    graphics.SetClip(path, CombineMode::Intersect);
    graphics.MultiplyTransform(brush.transform, MatrixOrder::Prepend);
    (void)opacity;
    const RectF& box = brush.viewbox;
    const RectF& port = brush.viewport;
    // The Viewbox is in 1/96 inch of the picture; the source rectangle is in its pixels.
    const auto sx = static_cast<float>(picture->dpiX / 96.0);
    const auto sy = static_cast<float>(picture->dpiY / 96.0);
    // For a picture at 192 dpi the factor is 2, so a viewbox 96 wide covers 192 pixels.
    const RectF source{box.x * sx, box.y * sy, box.width * sx, box.height * sy};
    if (brush.tileMode == "None") {
        graphics.DrawImage(*bitmap, port, source);
        return;
    }
    Matrix toBrush = brush.transform;
    if (toBrush.Invert() != Status::Ok) {
        return;
    }
    const RectF bounds = path.GetBounds(&toBrush);
    // Tile 0 is the viewport itself, and the bounds are already in brush space, where the grid is
    // upright. With a viewport at 0, 10 wide, and bounds from 25 to 47, the first column is 2 and
    // the count is 5 - 2 = 3: columns 2, 3 and 4.
    const double firstColumn = std::floor((bounds.x - port.x) / port.width);
    const double firstRow = std::floor((bounds.y - port.y) / port.height);
    const double columns = std::ceil((bounds.x + bounds.width - port.x) / port.width) - firstColumn;
    const double rows = std::ceil((bounds.y + bounds.height - port.y) / port.height) - firstRow;
    // Over the limit nothing is drawn, not even part of the pattern. The negated tests also stop
    // NaN counts, which a viewport of zero width or height gives.
    if (!(columns > 0) || !(rows > 0) || columns * rows > static_cast<double>(limits.maxTiles)) {
        return;
    }
    for (double row = 0; row < rows; ++row) {
        for (double column = 0; column < columns; ++column) {
            const double cx = firstColumn + column;
            const double cy = firstRow + row;
            // Parity comes from the tile's index counted from the viewport, so the mirroring stays
            // the same whichever tile is drawn first. The absolute value makes column -1 odd like
            // column 1.
            const bool flipX = (brush.tileMode == "FlipX" || brush.tileMode == "FlipXY") &&
                               std::fmod(std::abs(cx), 2.0) == 1.0;
            const bool flipY = (brush.tileMode == "FlipY" || brush.tileMode == "FlipXY") &&
                               std::fmod(std::abs(cy), 2.0) == 1.0;
            const auto left = static_cast<float>(port.x + cx * port.width);
            const auto top = static_cast<float>(port.y + cy * port.height);
            const float right = left + port.width;
            const float bottom = top + port.height;
            const std::array<PointF, 3> corners{PointF{flipX ? right : left, flipY ? bottom : top},
                                                PointF{flipX ? left : right, flipY ? bottom : top},
                                                PointF{flipX ? right : left, flipY ? top : bottom}};
            graphics.DrawImage(*bitmap, corners, source);
        }
    }
}

// Lays out a glyph run in one pass, collecting outlines in `run` for painting and text in
// `characters` for the glyph list. A run without a font part is an error, while one with no
// entries or a size not above zero is skipped before the font is loaded.
void C_XPS_PageRenderer::DrawGlyphs(XmlNode element, double opacity) {
    sawGlyphs = true;
    const auto fontUri = element.Attribute("FontUri");
    const auto fontPart = fontUri ? ResolvePartUri(pagePart, *fontUri) : std::nullopt;
    if (!fontPart) {
        throw C_XPS_Exception("a glyph run names no font part in the package");
    }
    const double em = Number(element, "FontRenderingEmSize", 0.0);
    const double originX = Number(element, "OriginX", 0.0);
    const double originY = Number(element, "OriginY", 0.0);
    const std::u16string unicode =
        Platform::Utf8ToUtf16Replacing(element.Attribute("UnicodeString").value_or(""));
    const std::vector<S_XPS_GlyphEntry> entries =
        ParseGlyphIndices(element.Attribute("Indices").value_or(""), unicode, limits);
    if (entries.empty() || !(em > 0)) {
        return;
    }
    S_XPS_Font& font = fonts.Load(package, *fontPart);
    const GraphicsStateGuard guard(graphics);
    EnterElement(element, "Glyphs");
    opacity *= Opacity(element);
    const auto brush = ElementBrush(element, "Fill", "Glyphs.Fill");
    const bool rightToLeft = static_cast<int>(Number(element, "BidiLevel", 0.0)) % 2 == 1;
    const std::string_view simulations = element.Attribute("StyleSimulations").value_or("None");
    const bool italic = simulations.find("Italic") != std::string_view::npos;
    // Turns font units into page units: a size of 20 over 1000 units per em gives 0.02, so an
    // advance of 500 units is 10.
    const double scale = em / font.UnitsPerEm();
    const Matrix world = graphics.GetTransform();
    // The direction of the baseline in whole degrees. The y term is negated because y points down
    // on the device, so text running straight down gives -90.
    const std::int32_t angle = static_cast<std::int32_t>(
        std::lround(std::atan2(-double{world.GetElements()[1]}, double{world.GetElements()[0]}) *
                    180.0 / std::numbers::pi));
    // One path holds the whole run. Under the winding rule, glyphs wound the same way stay filled
    // where they overlap instead of cancelling out.
    GraphicsPath run(FillMode::Winding);
    std::vector<S_RunCharacter> characters;
    double x = originX;
    for (const S_XPS_GlyphEntry& entry : entries) {
        // Without an explicit index the glyph is looked up from the entry's first UTF-16 unit, or
        // from U+0000 when the entry has no text.
        const std::uint32_t index =
            entry.glyphIndex >= 0
                ? static_cast<std::uint32_t>(entry.glyphIndex)
                : font.GlyphIndexOf(entry.text.empty() ? U'\0'
                                                       : static_cast<char32_t>(entry.text[0]));
        const S_XPS_Font::S_Outline* outline = font.Outline(index);
        const double natural = outline != nullptr ? outline->advanceUnits * scale : 0.0;
        // Advances and offsets are in hundredths of the em: 50 at a size of 12 is 6. Without an
        // explicit advance the font's own is used.
        const double advance = entry.advance ? *entry.advance * em / 100.0 : natural;
        const double u = entry.uOffset * em / 100.0;
        // In a right-to-left run `x` is the glyph's right edge: with x 100 and an advance of 6 the
        // glyph is placed at 94, and x then moves to 94 for the next one.
        const double gx = rightToLeft ? x - advance - u : x + u;
        const double gy = originY - entry.vOffset * em / 100.0;
        if (outline != nullptr && outline->path.GetPointCount() > 0) {
            const auto s = static_cast<float>(scale);
            const Matrix place(s, 0, italic ? -0.35F * s : 0, -s, static_cast<float>(gx),
                               static_cast<float>(gy));
            TransformingSink sink(run, place);
            outline->path.Walk(sink);
        }
        if (glyphs != nullptr && !entry.text.empty()) {
            const PointF at = world.Transform({static_cast<float>(gx), static_cast<float>(gy)});
            PointF along{static_cast<float>(std::max(advance, natural)), 0};
            PointF up{0, static_cast<float>(em)};
            world.TransformVectors(std::span(&along, 1));
            world.TransformVectors(std::span(&up, 1));
            // The width is shared equally by the entry's UTF-16 units: a ligature 12 points wide
            // that stands for two units gives each of them 6.
            const double width =
                Length(along) / devicePerPoint / static_cast<double>(entry.text.size());
            const double height = Length(up) / devicePerPoint;
            // The page model reads what was drawn, left to right, and puts right-to-left text
            // back in logical order itself: a right-to-left cluster's first character lies at
            // its right end.
            const std::size_t count = entry.text.size();
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t slot = rightToLeft ? count - 1 - i : i;
                characters.push_back({entry.text[i],
                                      at.x / devicePerPoint + width * static_cast<double>(slot),
                                      at.y / devicePerPoint, width, height});
            }
        }
        x += rightToLeft ? -advance : advance;
    }
    if (navigation != nullptr && run.GetPointCount() > 0) {
        NoteDrawn(run.GetBounds(&world));
    }
    // Without a brush nothing is painted, but the characters are still recorded below, with opaque
    // black as their colour.
    if (brush && run.GetPointCount() > 0) {
        Fill(run, *brush, opacity);
    }
    RecordCharacters(characters, font, brush ? brush->RepresentativeColour() : 0xFF000000, angle);
}

void C_XPS_PageRenderer::RecordCharacters(const std::vector<S_RunCharacter>& characters,
                                          S_XPS_Font& font,
                                          Argb colour,
                                          std::int32_t angle) {
    if (glyphs == nullptr || glyphListFull || characters.empty()) {
        return;
    }
    for (const S_RunCharacter& c : characters) {
        if (!AddDrawnGlyph(0, *glyphs, &font, c.code, static_cast<float>(c.x),
                           static_cast<float>(c.y), static_cast<float>(c.width),
                           static_cast<float>(c.height), colour, angle)) {
            // Once the list refuses a glyph, this flag makes later runs skip recording too. What
            // was already added stays, and drawing carries on.
            glyphListFull = true;
            return;
        }
    }
}

} // namespace Vantrel::QST
