#pragma once

#include <string>
#include <string_view>

// UTF-8 <-> UTF-16 conversion for text that crosses from our UTF-16 page model into files,
// command lines and stores that hold UTF-8. Both directions are total: ill-formed input never
// throws and never reads past its end; each ill-formed piece becomes U+FFFD instead.
// Stateless and safe to call from any thread.
namespace Vantrel::Platform {

// Encodes UTF-16 as UTF-8. Surrogate pairs become one four-byte sequence; a surrogate without
// its partner becomes U+FFFD (EF BF BD).
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view text);

// Decodes UTF-8 into UTF-16. Overlong forms, encoded surrogates, code points above U+10FFFF,
// stray continuation bytes and truncated sequences are replaced by one U+FFFD for each maximal
// ill-formed subpart (the counting the Unicode standard recommends, which browsers follow).
[[nodiscard]] std::u16string Utf8ToUtf16Replacing(std::string_view text);

} // namespace Vantrel::Platform
