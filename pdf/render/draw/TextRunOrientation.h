#pragma once

#include <cstdint>

namespace Vantrel::QST {

// How a text run lies on the page: its angle in whole degrees (counter-clockwise on the page,
// 0 upright) and whether it counts as rotated text.
struct S_TextRunOrientation {
    std::int32_t angle = 0;
    bool rotated = false;
};

// The orientation of a run whose text-to-device matrix has the elements a, b, c, d (y downwards
// on the device, so an upright run has d < 0). A shear of up to 3 degrees between the axes still
// counts as one angle; with `snapQuarterTurns` (the rotated-text switch) an angle within 3
// degrees of 90, 180 or 270 becomes that value. Never throws; NaN elements give angle 0.
[[nodiscard]] S_TextRunOrientation
TextRunOrientation(double a, double b, double c, double d, bool snapQuarterTurns);

} // namespace Vantrel::QST
