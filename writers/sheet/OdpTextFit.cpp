/*
 * Splits the fitting of a text run between a horizontal scale and a letter spacing. Both functions
 * test the same bands of d and the same size limit, so a change to a band must keep them in step.
 */
#include "writers/sheet/OdpTextFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vantrel::QST {

namespace {

// Text of this size in half points or more is not fitted by scale and spacing at all.
constexpr std::int32_t kFittedSizeLimit = 29;
constexpr double kNarrowLow = 66.6;
constexpr double kNarrowHigh = 92.5;
constexpr double kWideHigh = 103.5;
constexpr std::int32_t kLongRun = 70;
constexpr std::int32_t kSmallestScale = 50;
constexpr std::int32_t kSingleLowest = 80;
constexpr std::int32_t kSingleHighest = 120;

std::int32_t Truncate(double x) {
    // The negated comparison also catches NaN, which compares false with everything and must not
    // reach the cast.
    if (!(x > std::numeric_limits<std::int32_t>::min())) {
        return std::isnan(x) ? 0 : std::numeric_limits<std::int32_t>::min();
    }
    if (x >= std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(x);
}

} // namespace

std::int32_t NearestInteger(double x) {
    return Truncate(std::round(x));
}

std::int32_t ComputeTextScale(bool numeric, double d, std::int32_t a, std::int32_t b) {
    if (!std::isfinite(d)) {
        return 100;
    }
    const bool fitted = a < kFittedSizeLimit;
    // For small text at d = 80 this gives 86.48, and less 2.5 truncates to 83; the spacing covers
    // the remaining narrowing.
    const double e = fitted && d > kNarrowLow && d < kNarrowHigh ? d * 100.0 / kNarrowHigh : d;
    if (fitted && d >= kNarrowHigh && d < kWideHigh) {
        return 100;
    }
    if (b > kLongRun) {
        return std::max(Truncate(e - 1.5), kSmallestScale);
    }
    const std::int32_t scale = Truncate(e - 2.5);
    if (b == 1 && !numeric) {
        return std::clamp(scale, kSingleLowest, kSingleHighest);
    }
    return std::max(scale, kSmallestScale);
}

double ComputeLetterSpacing(std::int32_t a, std::int32_t b, double d) {
    if (!std::isfinite(d) || a >= kFittedSizeLimit) {
        return 0.0;
    }
    // Where the scale has already taken its share, only the step from 92.5 is left: a = 20 and d =
    // 80 give 20 / 24 x (92.5 - 103.5), about -9.17.
    const double taken = d > kNarrowLow && d < kNarrowHigh ? kNarrowHigh : d;
    if (taken < kNarrowHigh || d >= kWideHigh) {
        return 0.0;
    }
    return a / 24.0 * (taken - (b > kLongRun ? 102.5 : kWideHigh));
}

} // namespace Vantrel::QST
