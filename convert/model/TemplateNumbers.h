#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// The numbers of the template files as text. Element texts are read strictly (blanks, tabs and
// line breaks around the number allowed, nothing else) and independently of the locale: a
// value that is not a number, not finite or out of range is nullopt, never a silent 0.

// A decimal integer; a decimal fraction such as "0.000000" (the writer's form of zero) or "12.7"
// is accepted and truncated towards zero, as long as it lies within int32.
[[nodiscard]] std::optional<std::int32_t> ReadTemplateInteger(std::string_view text);

// A finite decimal number.
[[nodiscard]] std::optional<double> ReadTemplateNumber(std::string_view text);

// An integer as the custom Excel template writes it: plain decimal, but zero with six decimals
// ("0.000000").
[[nodiscard]] std::string FormatTemplateInteger(std::int32_t value);

} // namespace Vantrel::QST
