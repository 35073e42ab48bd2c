#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Vantrel::QST {

// One {name, value} pair of a glyph-name table; a null name is a group separator (value 1) or
// the end of the table (value 0).
struct S_GlyphNamePair {
    const char* name;
    std::uint16_t value;
};

// A constant table of glyph names and their codes or Unicode values, with an index by first
// byte and one by value for values below 256. The pairs of one first byte stand together, each
// group closed by a separator, so a lookup by name compares one group only; a font's 256 codes
// find their names without walking the table once per code. Tables are built once and never change
// afterwards: any thread may read them.
struct S_GlyphNameTable {
    std::span<const S_GlyphNamePair> entries;
    // Position of the first pair whose name begins with byte k, or -1.
    std::array<std::int32_t, 256> firstIndex{};
    // Position of the first pair, in table order, whose value is k, or -1.
    std::array<std::int32_t, 256> firstByValue{};

    // Stores the pairs and builds the index. The pairs must follow the layout above; a table
    // that lacks its end pair is read only to the end of the span.
    static void Init(S_GlyphNameTable& table, std::span<const S_GlyphNamePair> entries) noexcept;

    // The value of the first pair with exactly this name (case-sensitive); 0 with found false
    // when there is none, when the table is null, or when the name is empty or starts with a
    // byte above 127.
    [[nodiscard]] static std::uint16_t
    CodeForName(std::string_view name, const S_GlyphNameTable* table, bool& found) noexcept;

    // The name of the first pair, in table order, whose value is the code; null with found
    // false when there is none.
    [[nodiscard]] static const char*
    NameForCode(const S_GlyphNameTable* table, bool& found, std::uint16_t code) noexcept;
};

} // namespace Vantrel::QST
