#pragma once

#include "pdf/render/fonts/S_FixedPosSize_Font.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Vantrel::QST {

// Chooses the charmap of a font record's face by its kind, encoding and flags, once, at the end
// of loading. A face without a usable charmap does not stop anything: the record's noCharmap
// is set, its glyphs are then found by code and by glyph name, and the returned warning says
// so (empty when a charmap was chosen).
[[nodiscard]] std::string SelectCharmap(S_FixedPosSize_Font& font, S_FreeTypeLibrary& library);

// FindGlyph without the inline answer for known codes of simple fonts.
[[nodiscard]] std::optional<S_GlyphRef> LookUpGlyph(S_FixedPosSize_Font& font,
                                                    S_FreeTypeLibrary& library,
                                                    std::span<const std::uint8_t> bytes,
                                                    std::size_t codeLength);

// The answer FindGlyph gives for a code of a simple font (Type 1, TrueType) whose record has
// looked it up before, in `ref`; false, with `ref` untouched, when the code must be looked up.
// Asked once per drawn glyph, so it is defined here, and it answers through a reference: an
// optional's flag passes through memory on the way out.
[[nodiscard]] inline bool FindKnownSimpleGlyph(const S_FixedPosSize_Font& font,
                                               std::span<const std::uint8_t> bytes,
                                               std::size_t codeLength,
                                               S_GlyphRef& ref) {
    // A simple font is its own face owner.
    const bool simple = font.kind == FontKind::Type1 || font.kind == FontKind::TrueType;
    if (!simple || font.face.Get() == nullptr || bytes.empty() || codeLength == 0) {
        return false;
    }
    const std::optional<std::uint32_t> known = font.glyphIndices.FindSimple(bytes[0]);
    if (!known) {
        return false;
    }
    ref = S_GlyphRef{*known, bytes[0]};
    return true;
}

// The glyph of the code at the start of `bytes` (codeLength bytes; 1 for simple fonts). Empty
// when the font kind draws nothing, the face is missing, or a Type0 code maps to no CID. A
// glyph of 0 is the face's .notdef, which draws nothing. Answers are kept in the record's
// glyph-index cache, so a code is looked up in the face once.
[[nodiscard]] inline std::optional<S_GlyphRef> FindGlyph(S_FixedPosSize_Font& font,
                                                         S_FreeTypeLibrary& library,
                                                         std::span<const std::uint8_t> bytes,
                                                         std::size_t codeLength) {
    if (S_GlyphRef ref; FindKnownSimpleGlyph(font, bytes, codeLength, ref)) {
        return ref;
    }
    return LookUpGlyph(font, library, bytes, codeLength);
}

// The glyph of code c of a Type 1 font: by the code's glyph name, then by the name's code in
// the standard tables through each charmap, then by c through each charmap; c itself when
// every step fails, 0 for ".notdef". A glyph found without a name teaches the record the
// face's own name for it (and makes the record ask the code's text anew).
[[nodiscard]] std::uint32_t
GetType1Glyph(S_FreeTypeLibrary& library, S_FixedPosSize_Font& font, std::uint8_t c);

// The CID of a Type0 code: the Encoding map's, or without a map the last two of the code's
// bytes, big-endian. Empty when the map has no CID for it.
[[nodiscard]] std::optional<std::uint32_t> CidForCode(const S_FixedPosSize_Font& font,
                                                      std::span<const std::uint8_t> bytes,
                                                      std::size_t& codeLength);

} // namespace Vantrel::QST
