#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Vantrel::QST {

// A page coordinate or distance (page units) as the integer key the layout analysis counts and
// compares with: truncated toward zero. Coordinates come from the page's drawing and may be
// anything a hostile file produces, so values past the int32 range are held at its ends and a
// NaN becomes 0 instead of being converted with undefined behaviour.
[[nodiscard]] inline std::int32_t TruncateCoordinate(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLow = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    if (value <= kLow) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= kHigh) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

} // namespace Vantrel::QST
