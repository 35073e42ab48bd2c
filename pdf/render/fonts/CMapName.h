#pragma once

#include <cstddef>
#include <string_view>

namespace Vantrel::QST::CMaps {

// Whether a CMap name taken from a file may become a file name or a download request: a letter
// or digit, then letters, digits, '.', '_', '+' and '-', at most kMaxCMapNameBytes, and no "..".
// Every predefined CMap name has this form ("90ms-RKSJ-H", "Adobe-Japan1-UCS2", "UniGB-UTF16-V");
// a name with a '/' or "../" in it would reach outside the CMap folders.
[[nodiscard]] bool IsSafeCMapName(std::string_view name);

// The longest name accepted; the longest predefined name has 23 characters.
inline constexpr std::size_t kMaxCMapNameBytes = 127;

} // namespace Vantrel::QST::CMaps
