#pragma once

#include <cmath>
#include <cstdint>

namespace Vantrel::QST {

// A drawn side in device pixels, truncated; 0 for what is not a finite positive size, and at
// most the pixel surfaces' own bound.
[[nodiscard]] inline std::int32_t DeviceSide(double pixels) {
    constexpr double kMaxSide = 32767;
    if (!std::isfinite(pixels) || pixels < 1) {
        return 0;
    }
    return static_cast<std::int32_t>(std::min(pixels, kMaxSide));
}

} // namespace Vantrel::QST
