#pragma once

#include <cstdint>

namespace Vantrel::QST {

// Composes two glyphs drawn on one spot into one letter: a blank gives way to the other glyph;
// else the accent table is searched for (earlier, later) as (base, mark), then as (mark, base).
// True with the composed code and the base glyph's font id, false when the pair is not listed.
[[nodiscard]] bool ComposeAccentPair(char16_t earlier,
                                     std::int32_t earlierFontId,
                                     char16_t later,
                                     std::int32_t laterFontId,
                                     char16_t& code,
                                     std::int32_t& fontId);

// The precomposed letter for a grave (U+0060), acute (U+00B4) or circumflex (U+005E, U+02C6)
// laid on one of A E I O U a e i o u; 0 when the pair is not one of these.
[[nodiscard]] char16_t ComposeAccentOnVowel(char16_t vowel, char16_t accent);

} // namespace Vantrel::QST
