#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Vantrel::QST {

// The one range of an integer conversion option, by its value name ("iHeader", "Column
// Paragraph Min Width", ...): what start-up accepts and what the options dialog lets the user
// set. Null for a name without a range.
struct S_ConversionOptionRange {
    std::int32_t minimum;
    std::int32_t maximum;
    [[nodiscard]] bool Contains(std::int64_t value) const {
        return value >= minimum && value <= maximum;
    }
};
[[nodiscard]] std::optional<S_ConversionOptionRange>
ConversionOptionRange(std::u16string_view name);

// The Word page margin's range, in inches: 0 to 1, finite.
[[nodiscard]] bool ValidWordMargin(double inches);

} // namespace Vantrel::QST
