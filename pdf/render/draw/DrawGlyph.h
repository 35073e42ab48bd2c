#pragma once

#include "pdf/render/fonts/S_FixedPosSize_Font.h"
#include "platform/gfx/Graphics.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Vantrel::QST {

// Paints the glyph of the code at the start of `bytes` with the graphics layer. The world
// transform must map glyph space (one unit per em, y upwards) to the device; the glyph is
// rendered (or taken from the font's cache) at the size SetFontSize last set, which must give
// `pixelsPerEm` device pixels per em, and is painted in the font record's colour, whose alpha
// scales the coverage. Nothing is painted for render mode 3 (the width is still filled), for
// kinds without a face and for FreeType errors (kept in library.lastError). On a graphics that
// paints nothing (a capture-only context) the glyph is not rendered at all, only its width
// filled. Type 3 glyphs are not drawn here. Never throws but bad_alloc.
void DrawGlyph(S_FreeTypeLibrary& library,
               Platform::Gfx::Graphics& graphics,
               S_FixedPosSize_Font& font,
               std::span<const std::uint8_t> bytes,
               std::size_t codeLength,
               std::int32_t renderMode,
               double pixelsPerEm,
               const Platform::Gfx::ImageAttributes* attributes);

} // namespace Vantrel::QST
