/*
 * Turns hexadecimal text into bytes in one pass, classifying characters through a table built at
 * compile time. The first digit of a pair waits in `high` until its partner arrives, and each
 * finished byte is appended only if the cap allows it. Bad characters set a flag that affects the
 * status but does not stop decoding.
 */
#include "pdf/reader/DecodeAsciiHex.h"

#include <array>

namespace Vantrel::QST {

namespace {

// Both markers are negative, so they cannot clash with the digit values 0 to 15.
constexpr int kWhiteSpace = -1;
constexpr int kOther = -2;

constexpr std::array<int, 256> MakeHexTable() {
    std::array<int, 256> table{};
    table.fill(kOther);
    for (int c = '0'; c <= '9'; ++c) {
        table[static_cast<std::size_t>(c)] = c - '0';
    }
    for (int c = 'a'; c <= 'f'; ++c) {
        table[static_cast<std::size_t>(c)] = c - 'a' + 10;
        table[static_cast<std::size_t>(c - 'a' + 'A')] = c - 'a' + 10;
    }
    constexpr std::array<std::size_t, 6> kSpace = {0, '\t', '\n', '\f', '\r', ' '};
    for (const std::size_t c : kSpace) {
        table[c] = kWhiteSpace;
    }
    return table;
}

constexpr std::array<int, 256> kHexValue = MakeHexTable();

} // namespace

DecodeStatus DecodeAsciiHex(std::span<const std::uint8_t> input,
                            std::vector<std::uint8_t>& output,
                            std::size_t capBytes) {
    output.clear();
    bool damaged = false;
    // Negative means no digit is waiting; 0 would not do, as it is a valid digit.
    int high = -1;
    for (const std::uint8_t c : input) {
        if (c == '>') {
            if (high >= 0 && !AppendRepeatedWithinCap(output, static_cast<std::uint8_t>(high << 4),
                                                      1, capBytes)) {
                return DecodeStatus::TooLarge;
            }
            return damaged ? DecodeStatus::Damaged : DecodeStatus::Complete;
        }
        const int value = kHexValue[c];
        if (value == kWhiteSpace) {
            continue;
        }
        if (value == kOther) {
            damaged = true;
            continue;
        }
        if (high < 0) {
            high = value;
            continue;
        }
        // For "4x1" the x leaves `high` at 4, so the 1 still completes 0x41.
        if (!AppendRepeatedWithinCap(output, static_cast<std::uint8_t>((high << 4) | value), 1,
                                     capBytes)) {
            return DecodeStatus::TooLarge;
        }
        high = -1;
    }
    if (high >= 0 &&
        !AppendRepeatedWithinCap(output, static_cast<std::uint8_t>(high << 4), 1, capBytes)) {
        return DecodeStatus::TooLarge;
    }
    // Reached only when the input ran out before ">", so even faultless digits end as Damaged.
    return DecodeStatus::Damaged;
}

} // namespace Vantrel::QST
