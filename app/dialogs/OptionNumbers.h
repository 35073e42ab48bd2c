#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// A number typed into a dialog: blanks around it are dropped and the rest must be one finite
// decimal number in the program's own form ("2.5", "-0.25", "1e2"), never read through the
// user's locale; "2,5", "nan", "inf", an empty text or trailing characters give none.
[[nodiscard]] std::optional<double> ReadOptionNumber(std::string_view text);
// A whole number the same way ("20", " 40 "); "4.5" gives none.
[[nodiscard]] std::optional<long long> ReadOptionInteger(std::string_view text);

// The value with `decimals` digits after the point, never through the locale ("0.50").
[[nodiscard]] std::string FormatOptionNumber(double value, int decimals);

} // namespace Vantrel::QST
