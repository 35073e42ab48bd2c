/*
 * Turns one glyph of a FreeType face into a path measured in ems. GlyphOutline finds the glyph,
 * loads it into the face's slot and lets FreeType walk its contours through four callbacks, which
 * share one S_OutlineWalk through the user pointer. Each callback leaves the point it reached in
 * current, where the next one starts.
 */
#include "pdf/render/draw/GlyphOutline.h"

#include "pdf/render/fonts/FontGlyphLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace Vantrel::QST {
namespace {

using Platform::Gfx::GraphicsPath;
using Platform::Gfx::PointF;

// Collects FreeType's outline walk into a path, scaled from 26.6 pixels to ems. Quadratic
// segments become the cubic curves the path holds.
struct S_OutlineWalk {
    GraphicsPath path;
    double scale = 0; // ems per 26.6 unit
    // FreeType passes only where a segment ends, while AddLine and AddBezier need its start too.
    PointF current{};
    bool open = false;

    [[nodiscard]] PointF At(const FT_Vector* v) const {
        return {static_cast<float>(static_cast<double>(v->x) * scale),
                static_cast<float>(static_cast<double>(v->y) * scale)};
    }
};

S_OutlineWalk& Walk(void* user) {
    return *static_cast<S_OutlineWalk*>(user);
}

int MoveTo(const FT_Vector* to, void* user) {
    S_OutlineWalk& w = Walk(user);
    // FreeType reports no end of a contour, so the next move closes the one before; GlyphOutline
    // closes the last.
    if (w.open) {
        w.path.CloseFigure();
    }
    w.path.StartFigure();
    w.current = w.At(to);
    w.open = true;
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    S_OutlineWalk& w = Walk(user);
    const PointF end = w.At(to);
    w.path.AddLine(w.current, end);
    w.current = end;
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    S_OutlineWalk& w = Walk(user);
    const PointF q = w.At(control);
    const PointF end = w.At(to);
    // A quadratic equals the cubic whose controls lie two thirds of the way from each end to q:
    // from (0, 0) through q (0.3, 0.6) to (0.6, 0) gives c1 (0.2, 0.4) and c2 (0.4, 0.4).
    const PointF c1{w.current.x + 2.0F / 3.0F * (q.x - w.current.x),
                    w.current.y + 2.0F / 3.0F * (q.y - w.current.y)};
    const PointF c2{end.x + 2.0F / 3.0F * (q.x - end.x), end.y + 2.0F / 3.0F * (q.y - end.y)};
    w.path.AddBezier(w.current, c1, c2, end);
    w.current = end;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    S_OutlineWalk& w = Walk(user);
    const PointF end = w.At(to);
    w.path.AddBezier(w.current, w.At(c1), w.At(c2), end);
    w.current = end;
    return 0;
}

} // namespace

std::optional<GraphicsPath> GlyphOutline(S_FreeTypeLibrary& library,
                                         S_FixedPosSize_Font& font,
                                         std::span<const std::uint8_t> bytes,
                                         std::size_t codeLength,
                                         double pixelsPerEm) {
    // The negated comparison refuses NaN along with zero and negatives, before scale divides by
    // the value.
    if (font.kind == FontKind::Type3 || !(pixelsPerEm > 0)) {
        return std::nullopt;
    }
    const std::optional<S_GlyphRef> ref = FindGlyph(font, library, bytes, codeLength);
    FT_Face face = font.Face();
    // Glyph 0 is the face's missing-glyph shape, which is not returned as an outline.
    if (!ref || ref->glyph == 0 || face == nullptr) {
        return std::nullopt;
    }
    library.lastError = FT_Load_Glyph(face, ref->glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
    if (library.lastError != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return std::nullopt;
    }
    const FT_Outline& outline = face->glyph->outline;
    S_OutlineWalk walk;
    // At 24 pixels per em a coordinate of 1536 is 24 pixels, so it becomes 1.0.
    walk.scale = 1.0 / (64.0 * pixelsPerEm);
    walk.path.SetFillMode((outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0
                              ? Platform::Gfx::FillMode::Alternate
                              : Platform::Gfx::FillMode::Winding);
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    library.lastError = FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &walk);
    if (library.lastError != 0) {
        return std::nullopt;
    }
    if (walk.open) {
        walk.path.CloseFigure();
    }
    return std::move(walk.path);
}

} // namespace Vantrel::QST
