/*
 * Sorts single bytes into the classes a PDF parser asks about, with one lookup in a table of bit
 * flags built at compile time. A byte may carry several flags, and each test function masks out
 * one of them.
 */
#pragma once

#include <array>
#include <cstdint>

namespace Vantrel::QST {

// Byte classes of the PDF syntax, as tables so classification never depends on the locale.
namespace PdfCharClass {

enum : std::uint8_t { kWhite = 1, kDelimiter = 2, kDigit = 4, kHex = 8, kNumeric = 16 };

constexpr std::array<std::uint8_t, 256> MakeTable() {
    std::array<std::uint8_t, 256> table{};
    for (int c : {0, 9, 10, 12, 13, 32}) {
        // White space counts as a delimiter too, so IsDelimiter alone is enough to find the end of
        // a token.
        table[c] |= kWhite | kDelimiter;
    }
    for (char c : {'%', '(', ')', '/', '<', '>', '[', ']', '{', '}'}) {
        table[static_cast<std::uint8_t>(c)] |= kDelimiter;
    }
    for (int c = '0'; c <= '9'; ++c) {
        // A decimal digit carries three flags, 4 + 8 + 16 = 28.
        table[c] |= kDigit | kHex | kNumeric;
    }
    for (int c = 'a'; c <= 'f'; ++c) {
        table[c] |= kHex;
        table[c - 'a' + 'A'] |= kHex;
    }
    for (char c : {'+', '-', '.'}) {
        table[static_cast<std::uint8_t>(c)] |= kNumeric;
    }
    return table;
}

inline constexpr std::array<std::uint8_t, 256> kTable = MakeTable();

constexpr bool IsWhite(std::uint8_t c) {
    return (kTable[c] & kWhite) != 0;
}
constexpr bool IsDelimiter(std::uint8_t c) {
    return (kTable[c] & kDelimiter) != 0;
}
constexpr bool IsDigit(std::uint8_t c) {
    return (kTable[c] & kDigit) != 0;
}
constexpr bool IsHex(std::uint8_t c) {
    return (kTable[c] & kHex) != 0;
}
constexpr bool IsNumeric(std::uint8_t c) {
    return (kTable[c] & kNumeric) != 0;
}

// The byte must already have passed IsHex. Anything that is not a digit or a lower-case hex letter
// is taken as upper case, so 'G' would give 16.
constexpr int HexValue(std::uint8_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c - 'A' + 10;
}

} // namespace PdfCharClass
} // namespace Vantrel::QST
