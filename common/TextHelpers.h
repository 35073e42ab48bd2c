#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Small text and number helpers shared by the converters, readers and writers. Pure functions;
// safe on any thread.
namespace Vantrel::Common {

// The text with "&", "<", ">" and the double quote replaced by their XML entities; every other
// unit, the apostrophe included, is copied unchanged.
[[nodiscard]] std::u16string EscapeXmlText(std::u16string_view text);

// A lax UTF-8 decoder, kept for the byte-exact results of the converters and writers that were
// built on it: one-, two- and three-byte sequences become one unit each (continuation bytes are
// not checked, overlong forms are accepted), a lead byte of F0 or above skips its whole four- to
// six-byte sequence as one "?". A sequence cut short by the end of the input becomes one "?";
// nothing is read past the input. For well-formed decoding with U+FFFD in place of each
// ill-formed piece use Platform::Utf8ToUtf16Replacing.
[[nodiscard]] std::u16string Utf8ToUtf16Lax(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::u16string Utf8ToUtf16Lax(std::string_view bytes);

struct SUtf8WithIndex {
    std::string bytes;
    // For every byte of `bytes`, the index entry of the unit it came from (empty when no index
    // was given).
    std::vector<std::int32_t> index;
};

// Encodes each UTF-16 unit on its own as one to three bytes (surrogate halves are not paired,
// as the writers that use this expect). With an index, output byte k carries the entry of the
// unit it came from; the index must have an entry for every unit (std::invalid_argument
// otherwise).
[[nodiscard]] SUtf8WithIndex
Utf16ToUtf8WithIndex(std::u16string_view text,
                     std::optional<std::span<const std::int32_t>> index = std::nullopt);

// 0-9 for "0"-"9", 10-15 for "A"-"F" and "a"-"f", -1 for anything else; only the low byte of
// the character counts.
[[nodiscard]] std::int32_t HexDigitValue(std::uint32_t character) noexcept;

// The number in decimal, with a leading "-" when negative (locale-independent).
[[nodiscard]] std::u16string FormatInt(std::int32_t value);

// min(a, b) <= value <= max(a, b).
[[nodiscard]] bool IsBetween(double value, double a, double b) noexcept;

// Whether the zero-terminated text at buffer[offset] equals the given text byte for byte. The
// end of the buffer counts as a terminator; an offset past the end gives false.
[[nodiscard]] bool TextEqualsAt(std::span<const std::uint8_t> buffer,
                                std::size_t offset,
                                std::string_view text) noexcept;

// The text converted from the single-byte code page Windows-1252.
[[nodiscard]] std::u16string AnsiToWideAlloc(std::string_view ansi);

} // namespace Vantrel::Common
