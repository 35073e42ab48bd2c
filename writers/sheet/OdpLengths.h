#pragma once

#include <string>

namespace Vantrel::QST {

// Numbers as the presentation's XML parts write them: fixed decimals in the C locale (never
// the global locale, which the viewer sets). Pure; any thread.

// Page units (points) to the presentation's centimetres.
inline constexpr double kCentimetresPerPoint = 2.54 / 72.0;

// `value` with `decimals` decimals; a value that is not finite is 0, and values are held within
// +-1e9 (no page length comes near, and a hostile one cannot print an overlong number).
[[nodiscard]] std::string FixedDecimal(double value, int decimals);

// A length in points as centimetres with the unit: "12.700000cm".
[[nodiscard]] std::string CentimetresOf(double points, int decimals = 6);

} // namespace Vantrel::QST
