#pragma once

namespace Vantrel::QST {

// The letter class of a UTF-16 code unit, as the running-text test reads the first character
// of an item: Latin (with Latin-1 and Extended-A), Greek and Cyrillic have case; the letters of
// other common scripts (Hebrew, Arabic, the CJK and kana blocks, Hangul, Thai, Devanagari) are
// letters without case; everything else, and lone surrogates, is no letter.
enum class LetterCase { NotALetter, Upper, Lower, Caseless };

[[nodiscard]] LetterCase LetterCaseOf(char16_t c);

} // namespace Vantrel::QST
