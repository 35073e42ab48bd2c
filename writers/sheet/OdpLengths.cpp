/*
 * Formats numbers and lengths as XML text: FixedDecimal bounds and prints a value, and
 * CentimetresOf scales points first, so 360 points become "12.700000cm".
 */
#include "writers/sheet/OdpLengths.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace Vantrel::QST {

namespace {

constexpr double kLargestValue = 1.0e9;

} // namespace

std::string FixedDecimal(double value, int decimals) {
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    // Clamping cannot bound a NaN, so the finite check has to come first.
    value = std::clamp(value, -kLargestValue, kLargestValue);
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    std::string text(buffer.data(), ec == std::errc() ? end : buffer.data());
    // "-0.00" reads as a negative length to some readers; a zero has no sign.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        // With two decimals, -0.001 prints as "-0.00" and becomes "0.00".
        text.erase(0, 1);
    }
    return text;
}

std::string CentimetresOf(double points, int decimals) {
    return FixedDecimal(points * kCentimetresPerPoint, decimals) + "cm";
}

} // namespace Vantrel::QST
