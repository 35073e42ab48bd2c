/*
 * Paints PDF patterns and shadings on the draw object's Graphics. Selecting a pattern just stores
 * it in the graphics state; the fill that follows comes back here with its path and goes either to
 * a gradient brush or to a tiling loop. The sh operator enters without a path and covers the
 * current clip instead. Gradients are painted with the transform set to pattern space, while tiles
 * run the cell's content once per grid position through the draw object. Cell content can itself
 * fill with patterns, so the tiling patterns in progress are kept on a stack that stops recursion.
 */
#include "pdf/render/draw/C_PDF_PatternPainter.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/shading/C_PDF_Shading_Type3.h"
#include "pdf/render/shading/C_PDF_TilingPattern.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/GraphicsStateGuard.h"
#include "platform/gfx/LinearGradientBrush.h"
#include "platform/gfx/RadialGradientBrush.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantrel::QST {

using namespace Platform::Gfx;

namespace {

Matrix ToMatrix(const std::array<float, 6>& m) {
    return Matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// Pattern space to device: the pattern's Matrix, then the base space of the content that
// uses it (the page's, a form's or an enclosing tiling cell's).
Matrix PatternToDevice(const C_PDF_Pattern& pattern, const std::array<float, 6>& base) {
    // Append makes the pattern's own Matrix act first. With a Matrix that doubles and a base that
    // moves by 10, x = 5 goes to 10 and then to 20.
    Matrix m = ToMatrix(pattern.matrix);
    m.Multiply(ToMatrix(base), MatrixOrder::Append);
    return m;
}

// A gradient brush's stops: colours with the fill's constant alpha, and their positions.
struct BrushStops {
    // Both vectors have the same length and are read index by index.
    std::vector<Argb> colours;
    std::vector<float> positions;
};

BrushStops StopsWithAlpha(const std::vector<GradientStop>& stops, double alpha) {
    BrushStops out;
    for (const GradientStop& stop : stops) {
        Argb colour = stop.colour;
        // An alpha of 1 leaves the stop's colour exactly as the shading gave it.
        if (alpha < 1.0) {
            SetColorAlpha(colour, alpha);
        }
        out.colours.push_back(colour);
        out.positions.push_back(stop.position);
    }
    return out;
}

// Narrows the clip to the shading's BBox, when it has one.
// The opacities and the colours that carry them, as an ExtGState leaves them in a state.
struct OpacityState {
    double fillAlpha = 1.0;
    double strokeAlpha = 1.0;
    Argb fillColour = 0;
    Argb strokeColour = 0;
    ImageAttributes imageAttributes;

    // Copies by value, so the snapshot does not follow the state. Of and RestoreTo must cover the
    // same fields. The colours are kept along with the opacities because a solid fill writes its
    // alpha into fillColour.
    static OpacityState Of(const S_PDF_GraphicsState& state) {
        return {state.fillAlpha, state.strokeAlpha, state.fillColour, state.strokeColour,
                state.imageAttributes};
    }
    void RestoreTo(S_PDF_GraphicsState& state) const {
        state.fillAlpha = fillAlpha;
        state.strokeAlpha = strokeAlpha;
        state.fillColour = fillColour;
        state.strokeColour = strokeColour;
        state.imageAttributes = imageAttributes;
    }
};

void ClipToShadingBox(Graphics& graphics, const C_PDF_Shading& shading) {
    Region box;
    shading.ClipToBBox(box);
    // An infinite region means that the shading set no box, and intersecting with it would change
    // nothing.
    if (!box.IsInfinite()) {
        graphics.SetClip(box, CombineMode::Intersect);
    }
}

// The area a shading must cover: the path's box, else the clip's (both in world units).
RectF AreaOf(const Graphics& graphics, const GraphicsPath* path) {
    // Both results are in the units of the current transform, so callers must have set it before
    // asking.
    RectF area;
    if (path != nullptr) {
        return path->GetBounds();
    }
    graphics.GetClipBounds(area);
    return area;
}

// Fills the path with the brush, or without a path (the sh operator) the area.
void FillPathOrArea(Graphics& graphics,
                    const Brush& brush,
                    const GraphicsPath* path,
                    const RectF& area) {
    if (path != nullptr) {
        graphics.FillPath(brush, *path);
    } else {
        graphics.FillRectangle(brush, area);
    }
}

} // namespace

void C_PDF_PatternPainter::Warn(const std::string& text) const {
    // The resolver is asked for only when the document has a reader.
    if (draw.pdfDocument.Reader() != nullptr) {
        draw.pdfDocument.Resolver().Warnings().Add(text);
    }
}

void C_PDF_PatternPainter::SelectPattern(std::string_view name, const PdfComponents& components) {
    if (draw.currentResources == nullptr) {
        return;
    }
    auto* pattern = dynamic_cast<C_PDF_Pattern*>(draw.currentResources->Find(name));
    // An unknown name, or one that is not a pattern, leaves the previous fill in force.
    if (pattern == nullptr) {
        return;
    }
    // The page is marked on selection, even if nothing is filled with the pattern afterwards.
    if (draw.pageObject != nullptr) {
        draw.pageObject->hasPatterns = 1;
        draw.pageObject->complexGraphics = 1;
    }
    draw.SetFillPattern(pattern, components);
}

void C_PDF_PatternPainter::PaintShading(std::string_view name) {
    if (draw.patternsSwitch == 0 || draw.currentResources == nullptr) {
        return;
    }
    if (auto* shading = dynamic_cast<C_PDF_Shading*>(draw.currentResources->Find(name))) {
        FillShading(*shading, nullptr);
    }
}

void C_PDF_PatternPainter::FillPath(const GraphicsPath& path) {
    C_PDF_Pattern* pattern = draw.state->fillPattern;
    if (auto* tiling = dynamic_cast<C_PDF_TilingPattern*>(pattern)) {
        FillTilingPattern(*tiling, path);
        return;
    }
    auto* shadingPattern = dynamic_cast<C_PDF_ShadingPattern*>(pattern);
    if (shadingPattern == nullptr || shadingPattern->shading == nullptr) {
        return;
    }
    Graphics& graphics = *draw.graphics;
    const Matrix toPattern = PatternToDevice(*shadingPattern, draw.patternBase);
    Matrix inverse = toPattern;
    // A Matrix that cannot be inverted squeezes the plane flat, so no path can be taken into
    // pattern space and the fill is dropped.
    if (inverse.Invert() != Status::Ok) {
        return;
    }
    // The path goes into pattern space, so the gradient keeps its shape under any Matrix.
    GraphicsPath local(path);
    // From user space to device, then back into pattern space. With a user scale of 2 and a
    // pattern scale of 4, x = 10 goes to 20 and then to 5; drawn under the pattern transform it
    // lands on 20 again.
    local.Transform(graphics.GetTransform());
    local.Transform(inverse);
    // Gives the page's transform back on return, on the early return too.
    const GraphicsStateGuard guard(graphics);
    graphics.SetTransform(toPattern);
    if (shadingPattern->extGState == nullptr) {
        FillShading(*shadingPattern->shading, &local);
        return;
    }
    // The pattern's own graphics state holds for its fill only; what the page set before
    // comes back afterwards, whatever entries either state has.
    const OpacityState pageOpacity = OpacityState::Of(*draw.state);
    // Must come before FillShading, which reads fillAlpha from the state when it builds the
    // gradient stops.
    draw.ApplyExtGStateRecord(*shadingPattern->extGState);
    FillShading(*shadingPattern->shading, &local);
    pageOpacity.RestoreTo(*draw.state);
}

void C_PDF_PatternPainter::FillShading(C_PDF_Shading& shading, const GraphicsPath* path) {
    // Marked before the Paints test, so the page counts as complex even when the Graphics draws
    // nothing.
    if (draw.pageObject != nullptr) {
        draw.pageObject->complexGraphics = 1;
    }
    if (!draw.graphics->Paints()) {
        return;
    }
    if (auto* radial = dynamic_cast<C_PDF_Shading_Type3*>(&shading)) {
        FillRadialShading(*radial, path);
    } else if (auto* axial = dynamic_cast<C_PDF_Shading_Type2*>(&shading)) {
        FillAxialShading(*axial, path);
    }
}

void C_PDF_PatternPainter::FillAxialShading(C_PDF_Shading_Type2& shading,
                                            const GraphicsPath* path) {
    Graphics& graphics = *draw.graphics;
    // The box and extend clips below hold for this one fill and go with the guard.
    const GraphicsStateGuard guard(graphics);
    ClipToShadingBox(graphics, shading);
    // Taken after the box clip, so that for sh the area is already narrowed to the shading's box.
    const RectF area = AreaOf(graphics, path);
    Region main(area);
    Region before;
    Region after;
    // Splits off the parts of the area before the start and after the end of the axis. A part
    // whose extend flag is 0 is cut out of the clip and stays unpainted.
    if (shading.SplitExtendRegions(main, before, after, area)) {
        if (shading.extendStart == 0) {
            graphics.SetClip(before, CombineMode::Exclude);
        }
        if (shading.extendEnd == 0) {
            graphics.SetClip(after, CombineMode::Exclude);
        }
    }
    const BrushStops stops = StopsWithAlpha(shading.Stops(), draw.state->fillAlpha);
    // Reading front and back needs at least one stop. The two colours just construct the brush;
    // the full list of stops is set on the next line.
    LinearGradientBrush brush({shading.x0, shading.y0}, {shading.x1, shading.y1},
                              stops.colours.front(), stops.colours.back());
    brush.SetInterpolationColors(stops.colours, stops.positions);
    // Clamp carries the end colours on beyond both ends, which is why the regions without
    // extension had to be excluded above.
    brush.SetWrapMode(WrapMode::Clamp);
    FillPathOrArea(graphics, brush, path, area);
}

void C_PDF_PatternPainter::FillRadialShading(C_PDF_Shading_Type3& shading,
                                             const GraphicsPath* path) {
    Graphics& graphics = *draw.graphics;
    const GraphicsStateGuard guard(graphics);
    ClipToShadingBox(graphics, shading);
    const BrushStops stops = StopsWithAlpha(shading.Stops(), draw.state->fillAlpha);
    RadialGradientBrush brush({shading.x0, shading.y0}, shading.r0, {shading.x1, shading.y1},
                              shading.r1, stops.colours, stops.positions);
    // The brush handles the extend flags itself here, so no regions are cut out of the clip as for
    // the axial case.
    brush.SetExtend(shading.extendStart != 0, shading.extendEnd != 0);
    FillPathOrArea(graphics, brush, path, AreaOf(graphics, path));
}

void C_PDF_PatternPainter::FillTilingPattern(C_PDF_TilingPattern& pattern,
                                             const GraphicsPath& path) {
    if (!pattern.Usable() || draw.globalResources == nullptr) {
        return;
    }
    // If the cell of A fills with B and the cell of B fills with A, the stack holds A and B when A
    // comes round again, and that fill is skipped. The size test ends long chains of different
    // patterns.
    if (std::find(running.begin(), running.end(), &pattern) != running.end() ||
        static_cast<int>(running.size()) >= draw.pdfDocument.Limits().maxFormNesting) {
        Warn("a tiling pattern fills with itself or nests too deep; the inner fill is skipped");
        return;
    }
    Graphics& graphics = *draw.graphics;
    const Matrix toDevice = PatternToDevice(pattern, draw.patternBase);
    Matrix inverse = toDevice;
    if (inverse.Invert() != Status::Ok) {
        return;
    }
    // The cells that can meet the path: its device box taken into pattern space.
    const Matrix userToDevice = graphics.GetTransform();
    RectF device = path.GetBounds(&userToDevice);
    // All four corners are needed, because under a rotated or skewed Matrix any of them can be the
    // outermost in pattern space.
    PointF corners[] = {{device.x, device.y},
                        {device.x + device.width, device.y},
                        {device.x, device.y + device.height},
                        {device.x + device.width, device.y + device.height}};
    inverse.TransformPoints(corners);
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const PointF& p : corners) {
        left = std::min(left, static_cast<double>(p.x));
        right = std::max(right, static_cast<double>(p.x));
        top = std::min(top, static_cast<double>(p.y));
        bottom = std::max(bottom, static_cast<double>(p.y));
    }
    // The sign of a step does not change the grid, and the index ranges below need positive
    // divisors.
    const double xs = std::fabs(pattern.xStep);
    const double ys = std::fabs(pattern.yStep);
    const auto& b = pattern.bbox;
    // Cell i covers the box moved by i * xs, and rounding outwards keeps each cell that can touch
    // the path. For a path from 25 to 60, a box from 0 to 10 and a step of 10, i runs from
    // floor(1.5) = 1 to ceil(6) = 6. The rows work alike.
    const double i0 = std::floor((left - std::max(b[0], b[2])) / xs);
    const double i1 = std::ceil((right - std::min(b[0], b[2])) / xs);
    const double j0 = std::floor((top - std::max(b[1], b[3])) / ys);
    const double j1 = std::ceil((bottom - std::min(b[1], b[3])) / ys);
    const double cells = (i1 - i0 + 1) * (j1 - j0 + 1);
    // The count stays a double, so a huge grid cannot overflow before it is compared; the negated
    // test also refuses NaN. Six columns by three rows make 18 cells.
    if (!(cells >= 0) || cells > static_cast<double>(draw.pdfDocument.Limits().maxTilingCells)) {
        Warn("a tiling pattern needs too many cells for one fill and is skipped");
        return;
    }
    // Parsed once for the whole grid and released after the last cell.
    pattern.ParseCell(*draw.globalResources);
    running.push_back(&pattern);
    // The solid and pattern fills pass draw.path itself, and the cell's content builds its own
    // paths there, so the outline is copied before any cell runs.
    const GraphicsPath clip(path);
    // PaintType 2 is an uncoloured tiling pattern, which takes its colour from the fill instead of
    // its content. EndPatternFill must get the same flag.
    draw.BeginPatternFill(clip, pattern.paintType == 2);
    // Where the box is larger than the step, neighbouring cells overlap and the later ones, to
    // higher i and j, are painted on top.
    for (double j = j0; j <= j1; ++j) {
        for (double i = i0; i <= i1; ++i) {
            // Each offset is index times step, not a running sum, so rounding errors do not build
            // up across the grid.
            RunCell(pattern, i * xs, j * ys);
        }
    }
    draw.EndPatternFill(pattern.paintType == 2);
    running.pop_back();
    pattern.ReleaseCell();
}

void C_PDF_PatternPainter::RunCell(C_PDF_TilingPattern& pattern, double dx, double dy) {
    // The shift happens in pattern space, before the Matrix: an offset of 20 under a scale of 2
    // moves the cell by 40 in the base space.
    Matrix cell(1, 0, 0, 1, static_cast<float>(dx), static_cast<float>(dy));
    cell.Multiply(PatternToDevice(pattern, draw.patternBase), MatrixOrder::Append);
    const auto& b = pattern.bbox;
    // The box may name its corners in any order: 10, 20, 0, 0 gives an origin of 0, 0, a width of
    // 10 and a height of 20.
    const RectF box{
        static_cast<float>(std::min(b[0], b[2])), static_cast<float>(std::min(b[1], b[3])),
        static_cast<float>(std::fabs(b[2] - b[0])), static_cast<float>(std::fabs(b[3] - b[1]))};
    draw.RunContent(pattern.Cell(), pattern.Resources(), cell, box);
}

} // namespace Vantrel::QST
