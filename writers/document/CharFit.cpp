#include "writers/document/CharFit.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Runs up to this many characters keep a wider margin and a lower floor.
constexpr std::int32_t kShortRun = 70;
// Below this size (half points) a run that nearly fits is fitted by spacing.
constexpr std::int32_t kSmallSize = 29;

bool Squeezed(double ratio, std::int32_t halfPoints) {
    return ratio > 66.6 && ratio < 92.5 && halfPoints < kSmallSize;
}

} // namespace

std::int32_t
ComputeCharScale(double ratio, bool isNumber, std::int32_t halfPoints, std::int32_t count) {
    const double effective = Squeezed(ratio, halfPoints) ? ratio * 100.0 / 92.5 : ratio;
    if (ratio >= 92.5 && ratio < 103.5 && halfPoints < kSmallSize) {
        return 100;
    }
    if (count > kShortRun) {
        return std::max(static_cast<std::int32_t>(effective - 1.5), 50);
    }
    const auto scale = static_cast<std::int32_t>(effective - 2.5);
    if (count == 1 && !isNumber) {
        return std::clamp(scale, 80, 120);
    }
    return std::max(scale, 40);
}

double ComputeCharSpacing(double ratio, std::int32_t halfPoints, std::int32_t count) {
    const double effective = Squeezed(ratio, halfPoints) ? 92.5 : ratio;
    if (effective < 92.5 || ratio >= 103.5 || halfPoints >= kSmallSize) {
        return 0.0;
    }
    const double base = count > kShortRun ? 102.5 : 103.5;
    return (effective - base) * halfPoints / 24.0;
}

} // namespace Vantrel::QST
