#pragma once

#include <cmath>
#include <cstdint>

namespace Vantrel::QST {

// A page coordinate truncated toward zero, as the analysis compares positions. Values beyond
// the range a page can hold (and NaN) are pinned, so a hostile coordinate never overflows.
[[nodiscard]] inline std::int64_t TruncatedCoordinate(double value) {
    constexpr double kLimit = 1.0e12;
    if (std::isnan(value)) {
        return 0;
    }
    if (value > kLimit) {
        return static_cast<std::int64_t>(kLimit);
    }
    if (value < -kLimit) {
        return -static_cast<std::int64_t>(kLimit);
    }
    return static_cast<std::int64_t>(value);
}

// Page units as twips (20 per unit), truncated toward zero and pinned likewise.
[[nodiscard]] inline std::int64_t Twips(double value) {
    return TruncatedCoordinate(value * 20.0);
}

} // namespace Vantrel::QST
