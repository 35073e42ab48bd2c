/*
 * Builds code ranges and tests codes against them byte by byte, while distances from the low bound
 * are taken on the whole big-endian value.
 */
#include "pdf/render/fonts/CMapCodeRange.h"

#include <algorithm>

namespace Vantrel::QST::CMaps {

std::optional<S_CodeRange> S_CodeRange::Make(std::span<const std::uint8_t> low,
                                             std::span<const std::uint8_t> high) {
    // This check keeps the copies below within the four-byte arrays.
    if (low.empty() || low.size() != high.size() || low.size() > kMaxCodeBytes) {
        return std::nullopt;
    }
    S_CodeRange range;
    range.length = static_cast<std::uint8_t>(low.size());
    std::copy(low.begin(), low.end(), range.low.begin());
    std::copy(high.begin(), high.end(), range.high.begin());
    return range;
}

bool S_CodeRange::Matches(std::span<const std::uint8_t> bytes,
                          std::size_t knownLength) const noexcept {
    if (length == 0 || bytes.size() < length || (knownLength != 0 && knownLength != length)) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        // Each byte has its own bounds: with 8140 to 9FFC, code 8230 fails on its second byte
        // although it lies between them as a number.
        if (bytes[i] < low[i] || bytes[i] > high[i]) {
            return false;
        }
    }
    return true;
}

std::uint32_t S_CodeRange::Offset(std::span<const std::uint8_t> bytes) const noexcept {
    // Meaningful only after Matches, since the unsigned difference would wrap below low; 8245 from
    // 8140 gives 0x105, or 261.
    return CodeValue(bytes, length) - CodeValue(low, length);
}

std::uint32_t CodeValue(std::span<const std::uint8_t> bytes, std::size_t length) noexcept {
    std::uint32_t value = 0;
    const std::size_t count = std::min({length, bytes.size(), kMaxCodeBytes});
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

} // namespace Vantrel::QST::CMaps
