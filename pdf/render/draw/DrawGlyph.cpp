#include "pdf/render/draw/DrawGlyph.h"

#include "pdf/render/fonts/FontGlyphs.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageAttributes.h"

#include <array>

namespace Vantrel::QST {
namespace {

using Platform::Gfx::Argb;
using Platform::Gfx::Bitmap;

// The coverage in the text colour, with a transparent one-pixel border so that the edge rows
// and columns are not smeared when the layer samples outside the glyph. The top row of the
// coverage stays the top row of the bitmap; the destination corners turn it upright.
Bitmap ColouredGlyph(const S_GlyphBitmap& glyph, std::uint32_t colour) {
    const int width = glyph.width + 2;
    const int height = glyph.rows + 2;
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const std::uint32_t rgb = colour & 0x00FFFFFFU;
    const std::uint32_t alpha = colour >> 24;
    for (int row = 0; row < glyph.rows; ++row) {
        const std::size_t from = static_cast<std::size_t>(row) * glyph.width;
        Argb* to = &pixels[static_cast<std::size_t>(row + 1) * width + 1];
        for (int x = 0; x < glyph.width; ++x) {
            const std::uint32_t a = glyph.coverage[from + x] * alpha / 255U;
            to[x] = (a << 24) | rgb;
        }
    }
    return Bitmap(width, height, width, std::move(pixels));
}

} // namespace

void DrawGlyph(S_FreeTypeLibrary& library,
               Platform::Gfx::Graphics& graphics,
               S_FixedPosSize_Font& font,
               std::span<const std::uint8_t> bytes,
               std::size_t codeLength,
               std::int32_t renderMode,
               double pixelsPerEm,
               const Platform::Gfx::ImageAttributes* attributes) {
    if (font.kind == FontKind::Type3 || !(pixelsPerEm > 0)) {
        return;
    }
    if (!graphics.Paints()) {
        // A capture-only drawing keeps no pixels, but the advance still needs the width.
        MeasureGlyph(library, font, bytes, codeLength);
        return;
    }
    const S_GlyphBitmap* glyph = RenderGlyph(library, font, bytes, codeLength, renderMode);
    if (glyph == nullptr || glyph->width <= 0 || glyph->rows <= 0) {
        return;
    }
    // Pixels of the rendering back to ems; the corners are in rendering pixels, y upwards.
    const auto perPixel = static_cast<float>(1.0 / pixelsPerEm);
    if (attributes == nullptr || !attributes->HasColorMatrix()) {
        // The coverage itself is the mask of the text colour: no bitmap is made for it.
        const std::array<Platform::Gfx::PointF, 3> corners{
            {{static_cast<float>(glyph->left) * perPixel,
              static_cast<float>(glyph->top) * perPixel},
             {static_cast<float>(glyph->left + glyph->width) * perPixel,
              static_cast<float>(glyph->top) * perPixel},
             {static_cast<float>(glyph->left) * perPixel,
              static_cast<float>(glyph->top - glyph->rows) * perPixel}}};
        graphics.FillMask(font.colour, glyph->coverage, glyph->width, glyph->rows, corners);
        return;
    }
    const Bitmap bitmap = ColouredGlyph(*glyph, font.colour);
    const float left = static_cast<float>(glyph->left - 1) * perPixel;
    const float right = static_cast<float>(glyph->left + glyph->width + 1) * perPixel;
    const float top = static_cast<float>(glyph->top + 1) * perPixel;
    const float bottom = static_cast<float>(glyph->top - glyph->rows - 1) * perPixel;
    const std::array<Platform::Gfx::PointF, 3> corners{{{left, top}, {right, top}, {left, bottom}}};
    const auto interpolation = graphics.GetInterpolationMode();
    // The glyph was rendered at the device's own size: sampling must not blur it further.
    graphics.SetInterpolationMode(Platform::Gfx::InterpolationMode::NearestNeighbor);
    graphics.DrawImage(
        bitmap, corners,
        {0, 0, static_cast<float>(bitmap.GetWidth()), static_cast<float>(bitmap.GetHeight())},
        attributes);
    graphics.SetInterpolationMode(interpolation);
}

} // namespace Vantrel::QST
