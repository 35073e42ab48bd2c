#pragma once

#include "pdf/render/fonts/C_PDF_FontEnum.h"

#include <string>
#include <string_view>

namespace Vantrel::QST {

// PDF base-font names are names, and PDF caps names at 127 bytes; longer base names are cut
// to this many units before any rule looks at them.
inline constexpr std::size_t kMaxBaseFontNameUnits = 127;

// The face name for a PDF base-font name (Times-Bold, ABCDEF+GaramondPro-Semibold ...): fixed
// rules for the standard fonts and a few families, then the best word match among the
// installed faces. True with `faceName` set when a rule or a face matched; otherwise the base
// name itself when keepPdfFonts is on (true), else false. `baseName` may be changed in place
// (an "Extra" blanked out, an overlong name cut). `secondFaceName`, when given, receives the
// family of a face found by words and is left alone by every other rule. Output names are at
// most 63 units.
[[nodiscard]] bool MapBaseFontName(std::u16string& baseName,
                                   std::u16string& faceName,
                                   std::u16string* secondFaceName,
                                   const C_PDF_FontEnum& installed,
                                   bool keepPdfFonts);

// The descriptor flags of a font record that choose a fallback face.
struct S_FontFlags {
    bool symbolic = false;
    bool fixedPitch = false;
    bool serif = false;
    bool script = false;
    bool italic = false;
    bool forceBold = false;
};

// Whether a base-font name (with or without its subset tag) names a bold face: "Bold",
// "Black", "Heavy", "Demi", the short "Medi", the bold Computer Modern faces.
[[nodiscard]] bool NamesBoldFace(std::u16string_view baseName) noexcept;
// Whether it names an italic or slanted face: "Ital", "Oblique", "Slant", the Computer Modern
// italics and slanted faces.
[[nodiscard]] bool NamesItalicFace(std::u16string_view baseName) noexcept;

// A face from the font's flags, for base names that map to nothing: bold when the flags force
// bold glyphs or the name names a bold face, italic when the flags or the name say so; a
// symbolic font with a styled name keeps its style. Always gives a face and returns true.
bool FallbackFaceByFlags(const S_FontFlags& flags,
                         std::u16string_view baseName,
                         const C_PDF_FontEnum& installed,
                         std::u16string& faceName);

} // namespace Vantrel::QST
