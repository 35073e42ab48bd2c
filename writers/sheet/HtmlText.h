#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// Text from a document made safe for an HTML file written in UTF-8. Everything a PDF holds is
// hostile: text, link targets and font names can carry markup, quotes and script. Stateless.

// The text as UTF-8 with & < > " ' written as character references, so it is safe both as
// element content and inside a double- or single-quoted attribute. Control characters other
// than tab, line feed and carriage return, and unpaired surrogates, become U+FFFD.
[[nodiscard]] std::string EscapeHtml(std::u16string_view text);

// A link target as an href value: only http:, https: and mailto: targets (case-insensitive,
// after leading blanks) are kept, "www." gets "http://" in front; anything else (javascript:,
// data:, file:, a relative name) is nullopt. The result is percent-encoded UTF-8 (blanks,
// quotes, angle brackets, backslashes, controls and every non-ASCII byte become %XX, a "%" not
// starting two hex digits becomes %25) and then escaped for an attribute (& as &amp;).
[[nodiscard]] std::optional<std::string> SafeLinkHref(std::u16string_view target);

// A font face name for a CSS font-family value: letters, digits, blank, "-" and "_" of ASCII
// only, at most 63 characters, trimmed; subset prefixes ("ABCDEF+") are dropped. Empty when
// nothing is left (the caller then names a generic family).
[[nodiscard]] std::string SafeCssFontName(std::u16string_view faceName);

// A relative path (UTF-8, "/" separators) for a src or href attribute: every byte but ASCII
// letters, digits, "-._~" and "/" percent-encoded, so a ":" cannot make a scheme of the first
// piece and "?" or "#" cannot end the path.
[[nodiscard]] std::string EncodeRelativePath(std::string_view utf8Path);

} // namespace Vantrel::QST
