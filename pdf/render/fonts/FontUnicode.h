#pragma once

#include "pdf/render/fonts/S_FixedPosSize_Font.h"

#include <cstddef>
#include <span>
#include <string>

namespace Vantrel::QST {

// The UTF-16 text of the code at the start of `bytes`, appended to `text`: the font's
// ToUnicode map first, then for Type0 fonts the CID-to-Unicode map or the CID itself, for
// simple fonts the code's glyph name through the glyph-name tables (or the code itself), and
// a final pass that removes control characters (U+00A4 in their place with
// showInvalidUnicodeChars). `codeLength` 0 lets a CMap settle it. Characters beyond the Basic
// Multilingual Plane arrive as surrogate pairs. True when `text` is not empty at the end.
[[nodiscard]] bool GetUnicode(const S_FixedPosSize_Font& font,
                              std::span<const std::uint8_t> bytes,
                              std::size_t& codeLength,
                              bool showInvalidUnicodeChars,
                              std::u16string& text);

// The text GetUnicode gives the code when it starts from empty text, as a view: of the font
// record's own cache when that text needs no cleaning (valid until the record looks up a
// glyph or a code's text again), else of `scratch`, which is cleared and filled.
[[nodiscard]] std::u16string_view ShownUnicode(const S_FixedPosSize_Font& font,
                                               std::span<const std::uint8_t> bytes,
                                               std::size_t& codeLength,
                                               bool showInvalidUnicodeChars,
                                               std::u16string& scratch);

} // namespace Vantrel::QST
