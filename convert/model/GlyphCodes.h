#pragma once

#include "convert/model/TextCharacters.h"

namespace Vantrel::QST {

// The character classes the glyph sink decides by, besides the blanks it shares with the
// finishing of items (TextCharacters.h). Pure and constexpr; any thread.

[[nodiscard]] constexpr bool IsDigitCode(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Letters of the scripts the conversion meets in drawn text: ASCII, Latin-1 and Latin Extended
// (the two arithmetic signs of Latin-1 excluded), Greek and Cyrillic.
[[nodiscard]] constexpr bool IsLetterCode(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
        return true;
    }
    if (c >= u'\u00C0' && c <= u'\u024F') {
        return c != u'\u00D7' && c != u'\u00F7';
    }
    return (c >= u'\u0370' && c <= u'\u03FF') || (c >= u'\u0400' && c <= u'\u04FF');
}

} // namespace Vantrel::QST
