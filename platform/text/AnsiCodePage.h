#pragma once

#include <string>
#include <string_view>

// The single-byte code page of our files and messages, Windows-1252, converted through iconv
// so that bytes written for other programs match what those programs expect. Stateless; each call
// opens its own converter, so calls from several threads do not interfere. Throws
// std::runtime_error only when the C library offers no Windows-1252 converter at all.
namespace Vantrel::Platform {

// Decodes Windows-1252 bytes. The five bytes that code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 controls of the same number, so every byte string survives
// a round trip.
[[nodiscard]] std::u16string AnsiToUtf16(std::string_view bytes);

// Encodes UTF-16 as Windows-1252. Each character the code page cannot hold (a surrogate pair
// counts as one character, a lone surrogate as one) becomes '?'.
[[nodiscard]] std::string Utf16ToAnsi(std::u16string_view text);

} // namespace Vantrel::Platform
