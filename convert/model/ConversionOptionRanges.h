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

// The one range of a decimal option of the drawing (DXF/DWG) conversion: what its options
// dialog accepts and what the writer holds a value to. Non-finite values are outside.
struct S_ConversionNumberRange {
    double minimum;
    double maximum;
    [[nodiscard]] bool Contains(double value) const {
        return value >= minimum && value <= maximum; // false for NaN
    }
    [[nodiscard]] double Clamp(double value) const {
        return !(value >= minimum) ? minimum : value > maximum ? maximum : value;
    }
};
// "AcadScale": the drawing's scale.
inline constexpr S_ConversionNumberRange kAcadScaleRange{0.00001, 100000.0};
// "AcadInsertX" and "AcadInsertY": the insertion point, in drawing units.
inline constexpr S_ConversionNumberRange kAcadInsertRange{-100000000.0, 100000000.0};

// The Word page margin's range, in inches: 0 to 1, finite.
[[nodiscard]] bool ValidWordMargin(double inches);

} // namespace Vantrel::QST
