#pragma once

namespace Vantrel::QST {

// Character classes that the glyph sink and the finishing of text items share. Plain constexpr
// tests on UTF-16 units, independent of the locale (never <cctype>).

// The codes that count as blank wherever a run of text is judged: no-break space, space, CR,
// FF, LF, TAB and 0 (a code the font could not map).
[[nodiscard]] constexpr bool IsBlankLike(char16_t c) {
    return c == u'\u00A0' || c == u' ' || c == u'\r' || c == u'\f' || c == u'\n' || c == u'\t' ||
           c == u'\0';
}

// ASCII letters to lower case; every other unit unchanged.
[[nodiscard]] constexpr char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace Vantrel::QST
