#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// What the glyph-name rules need to know of a simple font (fields of its font record).
struct S_GlyphNameFont {
    std::u16string_view faceName;     // the face name given to the writers
    std::u16string_view baseFontName; // BaseFont, empty when the font has none
    std::int32_t encodingKind = 0;    // the font record's base encoding (5 = dingbats built-in)
};

// The Unicode text of a glyph name, by the first rule that knows it: Symbol names to private
// use (face "Symbol" only), dingbat names (dingbat encoding or base font only), the Adobe Glyph
// List, the math alternates, the extra names, the "uniXXXX" and "uXXXX".."uXXXXXX" forms, and
// a five-byte "Cdddd" with a decimal number other than 0. Empty when no rule knows the name.
// Names longer than 127 bytes (PDF's own name limit) are known to no rule.
[[nodiscard]] std::u16string UnicodeForGlyphName(std::string_view name,
                                                 const S_GlyphNameFont& font);

// The "uni" and "u" spellings of Unicode values: "uni20AC" (one or more groups of four upper-
// case hex digits), "u1F600" (four to six digits, at most U+10FFFF); a suffix after the first
// '.' is ignored. Surrogate values are refused; values above U+FFFF become surrogate pairs.
[[nodiscard]] std::optional<std::u16string> UnicodeFromNameForm(std::string_view name);

// The text of code `code` of a simple font whose glyph name for it (Differences, else base
// encoding) is `name` (empty when it has none), before cleaning: the name's text, a known
// font quirk's, or the code itself. Empty for ".notdef", which has no text.
[[nodiscard]] std::optional<std::u16string>
SimpleFontText(const S_GlyphNameFont& font, std::string_view name, std::uint8_t code);

// SimpleFontText appended to `text`, and then `text` cleaned with CleanMappedText. Returns
// whether `text` is not empty; ".notdef" appends nothing and returns false.
[[nodiscard]] bool AppendSimpleFontUnicode(const S_GlyphNameFont& font,
                                           std::string_view name,
                                           std::uint8_t code,
                                           bool showInvalidUnicodeChars,
                                           std::u16string& text);

// Whether `text` holds a unit that CleanMappedText removes or replaces.
[[nodiscard]] bool HoldsControlValues(std::u16string_view text) noexcept;

// The last pass over mapped text: units that stand for no character (U+FFFE, U+FFFF, a
// surrogate without its other half) become U+FFFD; then control values (below U+0020,
// U+007F, U+0081, U+008D, U+008F, U+0090, U+009D) become U+00A4 when showInvalidUnicodeChars
// is on and are removed when it is off. A face whose name contains "Wingdings" keeps them.
void CleanMappedText(std::u16string_view faceName,
                     bool showInvalidUnicodeChars,
                     std::u16string& text);

} // namespace Vantrel::QST
