#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace Vantrel::QST::CMaps {

// Codes of a CMap are one to four bytes long (the CMap format's own limit).
inline constexpr std::size_t kMaxCodeBytes = 4;

// One code range of a CMap (codespace, bfrange, cidrange, notdefrange); a single code is a
// range whose low and high bounds are equal. Plain value; any thread.
struct S_CodeRange {
    std::array<std::uint8_t, kMaxCodeBytes> low{};
    std::array<std::uint8_t, kMaxCodeBytes> high{};
    std::uint8_t length = 0;

    // Low and high of equal length 1..4; empty otherwise.
    [[nodiscard]] static std::optional<S_CodeRange> Make(std::span<const std::uint8_t> low,
                                                         std::span<const std::uint8_t> high);

    // Whether the code at the start of `bytes` lies in the range: enough bytes, the length
    // equals `knownLength` when that is not 0, and each byte lies between low and high at its
    // position.
    [[nodiscard]] bool Matches(std::span<const std::uint8_t> bytes,
                               std::size_t knownLength) const noexcept;

    // The code's distance from the low bound, counted over the whole code (for one- and
    // two-byte codes the numeric difference code - low).
    [[nodiscard]] std::uint32_t Offset(std::span<const std::uint8_t> bytes) const noexcept;
};

// The code at the start of `bytes` read big-endian over `length` bytes.
[[nodiscard]] std::uint32_t CodeValue(std::span<const std::uint8_t> bytes,
                                      std::size_t length) noexcept;

} // namespace Vantrel::QST::CMaps
