#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::QST {

// How one decoder run ended. Every decoder writes into a caller-owned output vector (cleared
// first, capacity kept so the decode buffers are reused) and never lets it grow past the cap
// it is given.
enum class DecodeStatus {
    Complete, // the data ended where the encoding says it ends
    Damaged,  // the data were cut or malformed; the bytes decoded before the damage are kept
    Failed,   // nothing usable could be decoded
    TooLarge, // the output would have passed the cap; the output is not usable
};

// Complete and Damaged streams are used; Failed and TooLarge streams are not.
[[nodiscard]] constexpr bool Succeeded(DecodeStatus status) {
    return status == DecodeStatus::Complete || status == DecodeStatus::Damaged;
}

// Appends bytes unless that would take the output past capBytes; false (output unchanged)
// when it would.
[[nodiscard]] inline bool AppendWithinCap(std::vector<std::uint8_t>& output,
                                          std::span<const std::uint8_t> bytes,
                                          std::size_t capBytes) {
    if (bytes.size() > capBytes || output.size() > capBytes - bytes.size()) {
        return false;
    }
    output.insert(output.end(), bytes.begin(), bytes.end());
    return true;
}

// Appends `count` copies of one byte under the same rule.
[[nodiscard]] inline bool AppendRepeatedWithinCap(std::vector<std::uint8_t>& output,
                                                  std::uint8_t byte,
                                                  std::size_t count,
                                                  std::size_t capBytes) {
    if (count > capBytes || output.size() > capBytes - count) {
        return false;
    }
    output.insert(output.end(), count, byte);
    return true;
}

} // namespace Vantrel::QST
