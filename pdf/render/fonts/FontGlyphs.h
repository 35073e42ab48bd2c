#pragma once

#include "pdf/render/fonts/FontGlyphLookup.h"
#include "pdf/render/fonts/S_FixedPosSize_Font.h"

#include <cstdint>
#include <span>

namespace Vantrel::QST {

// Makes the record's face ready for a text run: character size in points, text colour (ARGB,
// kept for the glyph records; the cached coverage does not depend on it) and resolution in
// dots per inch. Sizes are clamped to what FreeType accepts (1/64 to 16,384 points); a
// resolution below 1 counts as 72.
void SetFontSize(double size,
                 std::uint32_t colour,
                 S_FixedPosSize_Font& font,
                 std::int32_t resolution);

// The rendered glyph of the code at the start of `bytes` at the size last set, from the glyph
// cache or rendered now (anti-aliased coverage). Fills an unknown width from the face on the
// way. Null when nothing is drawn: kind 0 or 3, no face, no glyph, render mode 3 (invisible,
// which still fills the width), or a FreeType error (kept in library.lastError). The pointer
// is valid until the next call for this font.
[[nodiscard]] const S_GlyphBitmap* RenderGlyph(S_FreeTypeLibrary& library,
                                               S_FixedPosSize_Font& font,
                                               std::span<const std::uint8_t> bytes,
                                               std::size_t codeLength,
                                               std::int32_t renderMode);

// What RenderGlyph does for the code short of rendering it, for drawings that paint nothing:
// finds its glyph and fills an unknown width from the face. Nothing is rendered or cached.
void MeasureGlyph(S_FreeTypeLibrary& library,
                  S_FixedPosSize_Font& font,
                  std::span<const std::uint8_t> bytes,
                  std::size_t codeLength);

// The advance of the code in text-space units per unit of font size (thousandths x 0.001, or
// FontMatrix a for Type 3); 0.0 for kind 0, empty bytes or a Type0 code without CID.
[[nodiscard]] double GetGlyphWidth(std::size_t codeLength,
                                   std::span<const std::uint8_t> bytes,
                                   const S_FixedPosSize_Font& font);

// The stored width of a code (simple fonts) or CID (Type0): scaled as GetGlyphWidth gives it,
// or unscaled in thousandths with -1.0 for unknown. An unknown width counts as 1000 when
// scaled.
[[nodiscard]] double GetWidth(const S_FixedPosSize_Font& font, bool scaled, std::uint32_t index);
void SetWidth(double width, S_FixedPosSize_Font& font, std::uint32_t index);

} // namespace Vantrel::QST
