/*
 * Keeps the graphics state of a page drawing: a new state starts from a matrix taking page
 * coordinates to device pixels, and CopyForSave makes a separate state for a save. The matrix is
 * derived from the page frame's rotation, origin and scales.
 */
#include "pdf/render/draw/S_PDF_GraphicsState.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"

#include <algorithm>

namespace Vantrel::QST {

using Platform::Gfx::Argb;
using Platform::Gfx::Matrix;

namespace {

// Rotation in quarter turns clockwise, 0 to 3; angles between quarters count as upright.
int QuarterTurns(std::int32_t rotation) {
    // The remainder keeps the sign of a negative angle, so a full turn is added: -90 becomes 270,
    // three quarters. 45 gives 0.
    const std::int32_t normalised = ((rotation % 360) + 360) % 360;
    return normalised % 90 == 0 ? normalised / 90 : 0;
}

} // namespace

// Here k is pixels per page unit, while height and width are scaled by r alone, so they must be
// the extents as shown, after rotation. Upright, y becomes r * h - k * (y - y0): with r = 0.5, s =
// 2, h = 1584 and y0 = 0, y = 0 lands at 792 and y = 792 at 0.
Matrix InitialPageMatrix(const S_PDF_PageFrame& frame) {
    const double r = frame.resolutionFactor;
    const double s = frame.drawingScale;
    const double k = r * s;
    const double h = frame.height;
    const double w = frame.width;
    const double x0 = frame.page != nullptr ? frame.page->originX : 0;
    const double y0 = frame.page != nullptr ? frame.page->originY : 0;
    const auto f = [](double v) { return static_cast<float>(v); };
    switch (QuarterTurns(frame.page != nullptr ? frame.page->rotation : 0)) {
    case 1:
        return {0, f(k), f(k), 0, f(-k * y0), f(-k * x0)};
    case 2:
        return {f(-k), 0, 0, f(k), f(r * (s * x0 + w)), f(-k * y0)};
    case 3:
        return {0, f(-k), f(-k), 0, f(r * (w + s * y0)), f(r * (h + s * x0))};
    default:
        return {f(k), 0, 0, f(-k), f(-k * x0), f(r * (s * y0 + h))};
    }
}

// Replaces the colour's alpha byte instead of multiplying it, and truncates: 0.5 gives 127.
Argb WithAlpha(Argb colour, double alpha) {
    const auto byte = static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255.0);
    return (colour & 0x00FFFFFFU) | (byte << 24);
}

S_PDF_GraphicsState::S_PDF_GraphicsState(const S_PDF_PageFrame& pageFrame,
                                         S_PDF_ColorSpaceEntry* gray)
    : frame(pageFrame), strokeSpace(gray), fillSpace(gray) {
    SetCtm(InitialPageMatrix(frame));
}

std::unique_ptr<S_PDF_GraphicsState>
S_PDF_GraphicsState::CopyForSave(const Platform::Gfx::ClipState& currentClip) const {
    // The constructor takes one space for both roles; stroke and fill are each assigned their own
    // below.
    auto copy = std::make_unique<S_PDF_GraphicsState>(frame, strokeSpace);
    copy->ctm = ctm;
    copy->charSpacing = charSpacing;
    copy->wordSpacing = wordSpacing;
    copy->horizontalScaling = horizontalScaling;
    copy->leading = leading;
    copy->font = font;
    copy->fontSize = fontSize;
    copy->renderMode = renderMode;
    copy->rise = rise;
    copy->lineWidth = lineWidth;
    copy->lineCap = lineCap;
    copy->lineJoin = lineJoin;
    copy->miterLimit = miterLimit;
    copy->strokeSpace = strokeSpace;
    copy->fillPattern = fillPattern;
    copy->patternComponents = patternComponents;
    copy->fillSpace = fillSpace;
    copy->fillAlpha = fillAlpha;
    copy->strokeAlpha = strokeAlpha;
    // Folds the separate alpha into the colour: 0xFF112233 with a fill alpha of 0.5 is saved as
    // 0x7F112233.
    copy->fillColour = WithAlpha(fillColour, fillAlpha);
    copy->strokeColour = WithAlpha(strokeColour, strokeAlpha);
    // The clip comes from the caller, not from this state's own `clip`.
    copy->clip = currentClip;
    return copy;
}

// Drops the third column, which SetCtm fixes at 0, 0, 1.
Matrix S_PDF_GraphicsState::CtmMatrix() const {
    return {ctm[0], ctm[1], ctm[3], ctm[4], ctm[6], ctm[7]};
}

void S_PDF_GraphicsState::SetCtm(const Matrix& m) {
    const auto e = m.GetElements();
    ctm = {e[0], e[1], 0, e[2], e[3], 0, e[4], e[5], 1};
    matrix = m;
}

} // namespace Vantrel::QST
