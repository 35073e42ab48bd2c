#pragma once

#include "pdf/render/fonts/S_FixedPosSize_Font.h"
#include "platform/gfx/GraphicsPath.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Vantrel::QST {

// The outline of the glyph of the code at the start of `bytes`, in glyph space (one unit per
// em, y upwards: what DrawGlyph's world transform expects), at the size SetFontSize last set,
// which gives `pixelsPerEm` pixels per em; unhinted, so it keeps the face's own shape. The fill
// mode is the outline's own (winding unless the face asks for even-odd). Empty for kinds
// without a face, Type 3, bitmap-only glyphs and FreeType errors (kept in library.lastError).
// Used where a glyph is painted with something other than its colour (a pattern). Never
// throws but bad_alloc.
[[nodiscard]] std::optional<Platform::Gfx::GraphicsPath>
GlyphOutline(S_FreeTypeLibrary& library,
             S_FixedPosSize_Font& font,
             std::span<const std::uint8_t> bytes,
             std::size_t codeLength,
             double pixelsPerEm);

} // namespace Vantrel::QST
