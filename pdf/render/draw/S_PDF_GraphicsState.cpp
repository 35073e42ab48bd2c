#include "pdf/render/draw/S_PDF_GraphicsState.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/PageGeometry.h"

#include <algorithm>

namespace Vantrel::QST {

using Platform::Gfx::Argb;
using Platform::Gfx::Matrix;

Matrix InitialPageMatrix(const S_PDF_PageFrame& frame) {
    const double r = frame.resolutionFactor;
    const double s = frame.drawingScale;
    const double k = r * s;
    // The frame gives the shown extent in drawing units; the geometry takes points.
    const double toPoints = s != 0 ? 1.0 / s : 0.0;
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page = frame.page;
    const C_PageGeometry geometry(page != nullptr ? page->originX : 0,
                                  page != nullptr ? page->originY : 0, frame.width * toPoints,
                                  frame.height * toPoints, page != nullptr ? page->rotation : 0);
    const std::array<double, 6> m = geometry.DisplayFromUser();
    const auto f = [k](double v) { return static_cast<float>(k * v); };
    return {f(m[0]), f(m[1]), f(m[2]), f(m[3]), f(m[4]), f(m[5])};
}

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
    copy->dashLengths = dashLengths;
    copy->dashPhase = dashPhase;
    copy->strokeSpace = strokeSpace;
    copy->fillPattern = fillPattern;
    copy->patternComponents = patternComponents;
    copy->fillSpace = fillSpace;
    copy->fillAlpha = fillAlpha;
    copy->strokeAlpha = strokeAlpha;
    copy->fillColour = WithAlpha(fillColour, fillAlpha);
    copy->strokeColour = WithAlpha(strokeColour, strokeAlpha);
    copy->clip = currentClip;
    return copy;
}

Matrix S_PDF_GraphicsState::CtmMatrix() const {
    return {ctm[0], ctm[1], ctm[3], ctm[4], ctm[6], ctm[7]};
}

void S_PDF_GraphicsState::SetCtm(const Matrix& m) {
    const auto e = m.GetElements();
    ctm = {e[0], e[1], 0, e[2], e[3], 0, e[4], e[5], 1};
    matrix = m;
}

} // namespace Vantrel::QST
