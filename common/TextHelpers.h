#pragma once

#include <string>
#include <string_view>

// Small text helpers shared by every subsystem. Thread rule: pure functions.
namespace Vantrel::Common {

// The text converted from the Windows "ANSI" code page (Windows-1252); bytes that code page
// leaves undefined become U+FFFD. An empty input gives an empty text.
[[nodiscard]] std::u16string AnsiToWideAlloc(std::string_view ansi);

} // namespace Vantrel::Common
