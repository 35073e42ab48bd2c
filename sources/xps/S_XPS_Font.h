#pragma once

#include "pdf/render/fonts/S_FixedPosSize_Font.h"
#include "platform/gfx/GraphicsPath.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

namespace Vantrel::QST {

// One font part of an XPS document (TrueType or OpenType, de-obfuscated when the package
// stores it obfuscated), as the glyph runs draw it and the writers name it: the font record
// of the page model with its face opened on the part's bytes, the face name for the writers
// (family and style) and, per glyph index, the outline in font units (y up) and the advance.
// Owned by the document's font cache. One thread.
struct S_XPS_Font : S_FixedPosSize_Font {
    struct S_Outline {
        Platform::Gfx::GraphicsPath path{Platform::Gfx::FillMode::Winding};
        double advanceUnits = 0; // font units
    };

    // The outline and advance of a glyph index; null when the face has no such glyph or
    // FreeType cannot load it.
    [[nodiscard]] const S_Outline* Outline(std::uint32_t glyphIndex);
    // The glyph index of a character through the chosen charmap (a symbol font's private-use
    // copy tried too); 0 (the missing glyph) when none.
    [[nodiscard]] std::uint32_t GlyphIndexOf(char32_t character) const;
    [[nodiscard]] double UnitsPerEm() const;

    std::string partName; // the key of the cache
    bool symbolCharmap = false;

  private:
    std::unordered_map<std::uint32_t, std::optional<S_Outline>> outlines;
};

// Undoes the obfuscation of an embedded font (the first 32 bytes combined with the key made of
// the GUID that names the part, "…/XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX.odttf"), in place.
// False, the bytes untouched, when the part's name holds no GUID or the data is shorter than
// 32 bytes.
[[nodiscard]] bool DeobfuscateXpsFont(std::string_view partName, std::span<std::uint8_t> data);

} // namespace Vantrel::QST
