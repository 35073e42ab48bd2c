#pragma once

#include <cstdint>

namespace Vantrel::QST {

// How the presentation writer fits a text run to the width it had on the page: a horizontal
// text scale and a letter spacing from the width ratio d (the width on the page over the
// natural width in the installed font, in percent), the size a (half points) and the character
// count b. Pure; any thread.

// The nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3); values beyond the
// 32-bit range are held at its ends, and a value that is not a number gives 0.
[[nodiscard]] std::int32_t NearestInteger(double x);

// The text scale in percent. Text of under 14.5 points (a < 29) within 92.5 to 103.5 percent
// keeps 100 (its letter spacing fits it); below that, between 66.6 and 92.5, the scale takes
// d / 0.925 (the spacing does the rest). Otherwise d less 2.5 (less 1.5 for more than 70
// characters), truncated, at least 50; a single character that is not a number is held to 80
// to 120. A ratio that is not finite gives 100.
[[nodiscard]] std::int32_t ComputeTextScale(bool numeric, double d, std::int32_t a, std::int32_t b);

// The letter spacing in twentieths of a point: a / 24 x (d - 103.5) (d - 102.5 for more than
// 70 characters) for text of under 14.5 points within 92.5 to 103.5 percent, with d taken as
// 92.5 from 66.6 on; 0 otherwise.
[[nodiscard]] double ComputeLetterSpacing(std::int32_t a, std::int32_t b, double d);

} // namespace Vantrel::QST
