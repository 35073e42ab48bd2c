#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Vantrel::QST {

// Rows of one bit per grid column, 64 columns to a word, column c in bit c % 64 of word c / 64:
// the character grid's cells of one kind across a band of rows. Column numbers are the caller's
// to keep inside the row; nothing here checks them.

[[nodiscard]] constexpr std::size_t ColumnWords(std::int32_t columns) {
    return (static_cast<std::size_t>(columns) + 63) / 64;
}

// Calls apply(word, mask) for each word that the columns first..last (inclusive) touch, with the
// mask of those columns in it.
template <typename Apply> void ForColumnWords(std::int32_t first, std::int32_t last, Apply apply) {
    const auto firstWord = static_cast<std::size_t>(first) / 64;
    const auto lastWord = static_cast<std::size_t>(last) / 64;
    const std::uint64_t head = ~std::uint64_t{0} << (static_cast<unsigned>(first) % 64);
    const std::uint64_t tail = ~std::uint64_t{0} >> (63 - static_cast<unsigned>(last) % 64);
    if (firstWord == lastWord) {
        apply(firstWord, head & tail);
        return;
    }
    apply(firstWord, head);
    for (std::size_t word = firstWord + 1; word < lastWord; ++word) {
        apply(word, ~std::uint64_t{0});
    }
    apply(lastWord, tail);
}

// Sets the columns first..last in one row and clears them in the other.
inline void MoveColumns(std::span<std::uint64_t> set,
                        std::span<std::uint64_t> clear,
                        std::int32_t first,
                        std::int32_t last) {
    ForColumnWords(first, last, [set, clear](std::size_t word, std::uint64_t mask) {
        set[word] |= mask;
        clear[word] &= ~mask;
    });
}

inline void SetColumns(std::span<std::uint64_t> bits, std::int32_t first, std::int32_t last) {
    ForColumnWords(first, last,
                   [bits](std::size_t word, std::uint64_t mask) { bits[word] |= mask; });
}

inline void ClearColumns(std::span<std::uint64_t> bits, std::int32_t first, std::int32_t last) {
    ForColumnWords(first, last,
                   [bits](std::size_t word, std::uint64_t mask) { bits[word] &= ~mask; });
}

[[nodiscard]] inline bool HasColumn(std::span<const std::uint64_t> bits, std::int32_t column) {
    const auto index = static_cast<std::size_t>(column);
    return ((bits[index / 64] >> (index % 64)) & 1U) != 0;
}

[[nodiscard]] inline bool AnyColumn(std::span<const std::uint64_t> bits) {
    for (const std::uint64_t word : bits) {
        if (word != 0) {
            return true;
        }
    }
    return false;
}

} // namespace Vantrel::QST
