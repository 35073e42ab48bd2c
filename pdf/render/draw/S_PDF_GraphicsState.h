#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/ImageAttributes.h"
#include "platform/gfx/Matrix.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
struct S_FixedPosSize_Font;

class C_PDF_Pattern;
struct S_PDF_ColorSpaceEntry;

// What a page's initial transform is made from: device pixels per drawing unit, the page's
// extent in drawing units (height and width as the device shows them, so swapped for a page
// turned by a quarter), drawing units per point, and the page record for its rotation and
// box origin (may be null: unrotated at the origin).
struct S_PDF_PageFrame {
    double resolutionFactor = 1.0;
    double height = 0;
    double width = 0;
    double drawingScale = 20.0;
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page = nullptr;
};

// One PDF graphics state of the renderer: the current transform (kept as nine floats and as a
// matrix), the clip copied in by "q", colours and their spaces, text and line parameters and
// the constant alphas. The colour spaces and the font are borrowed from the document's caches.
// The dash pattern, rendering intent, flatness and other graphics-state entries are not kept.
// Value of one thread; nothing throws but bad_alloc.
struct S_PDF_GraphicsState {
    // Builds the page's initial transform so the page box fills (0, 0, width x r, height x r)
    // with y downwards. Rotations are taken modulo 360; one that is not a multiple of 90 is
    // treated as 0. Both colour spaces start as `gray` and both colours as opaque black.
    S_PDF_GraphicsState(const S_PDF_PageFrame& frame, S_PDF_ColorSpaceEntry* gray);

    // The record "q" saves: a fresh record for the same page carrying this record's transform,
    // text, line and colour fields, with the alphas re-applied to the colours, and `clip`. The
    // copy's matrix and image attributes stay as a fresh record has them.
    [[nodiscard]] std::unique_ptr<S_PDF_GraphicsState>
    CopyForSave(const Platform::Gfx::ClipState& currentClip) const;

    // The six elements of `ctm` as the graphics layer takes them.
    [[nodiscard]] Platform::Gfx::Matrix CtmMatrix() const;
    // Stores the elements in `ctm` and in `matrix`.
    void SetCtm(const Platform::Gfx::Matrix& m);

    S_PDF_PageFrame frame;
    std::array<float, 9> ctm{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Platform::Gfx::Matrix matrix;
    Platform::Gfx::ClipState clip;
    S_PDF_ColorSpaceEntry* strokeSpace = nullptr;
    S_PDF_ColorSpaceEntry* fillSpace = nullptr;
    Platform::Gfx::Argb strokeColour = 0xFF000000;
    Platform::Gfx::Argb fillColour = 0xFF000000;
    double charSpacing = 0;
    double wordSpacing = 0;
    double horizontalScaling = 1.0; // a fraction: "Tz" 100 is 1.0
    double leading = 0;
    S_FixedPosSize_Font* font = nullptr;
    double fontSize = -1.0;
    std::int32_t renderMode = 0;
    double rise = 0;
    std::uint8_t textKnockout = 0;
    double lineWidth = 1.0;
    std::int32_t lineCap = 0;
    std::int32_t lineJoin = 0;
    double miterLimit = 10.0;
    double fillAlpha = 1.0;
    double strokeAlpha = 1.0;
    // The pattern that fills instead of fillColour (borrowed from the pattern cache), and the
    // components given with it for an uncoloured tiling pattern.
    C_PDF_Pattern* fillPattern = nullptr;
    std::array<double, 4> patternComponents{-1.0, -1.0, -1.0, -1.0};
    Platform::Gfx::ImageAttributes imageAttributes;
};

// The colour with its alpha byte replaced by trunc(alpha x 255), alpha clamped to [0, 1].
[[nodiscard]] Platform::Gfx::Argb WithAlpha(Platform::Gfx::Argb colour, double alpha);
// The same in place: alpha 0.5 gives the alpha byte 127.
inline void SetColorAlpha(Platform::Gfx::Argb& colour, double alpha) {
    colour = WithAlpha(colour, alpha);
}

// The initial transform of a page frame (see S_PDF_GraphicsState).
[[nodiscard]] Platform::Gfx::Matrix InitialPageMatrix(const S_PDF_PageFrame& frame);

} // namespace Vantrel::QST
