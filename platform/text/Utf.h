#pragma once

#include <string>
#include <string_view>

// UTF-8 <-> UTF-16 conversion for text that crosses from our UTF-16 page model into files,
// command lines and stores that hold UTF-8. Both directions are total: ill-formed input never
// throws and never reads past its end; each ill-formed piece becomes U+FFFD instead.
// Stateless and safe to call from any thread.
namespace Vantrel::Platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

[[nodiscard]] constexpr bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
[[nodiscard]] constexpr bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
[[nodiscard]] constexpr bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The code point that starts at text[pos] (pos < text.size()), advancing pos past it: a
// surrogate pair reads as one code point, a surrogate without its partner as U+FFFD.
[[nodiscard]] char32_t ReadCodePoint(std::u16string_view text, std::size_t& pos);

// Appends the one- to four-byte UTF-8 form of `codePoint` (at most U+10FFFF; surrogate values
// are the caller's to avoid).
void AppendUtf8(std::string& out, char32_t codePoint);

// Encodes UTF-16 as UTF-8. Surrogate pairs become one four-byte sequence; a surrogate without
// its partner becomes U+FFFD (EF BF BD).
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view text);

// Decodes UTF-8 into UTF-16. Overlong forms, encoded surrogates, code points above U+10FFFF,
// stray continuation bytes and truncated sequences are replaced by one U+FFFD for each maximal
// ill-formed subpart (the counting the Unicode standard recommends, which browsers follow).
[[nodiscard]] std::u16string Utf8ToUtf16Replacing(std::string_view text);

} // namespace Vantrel::Platform
