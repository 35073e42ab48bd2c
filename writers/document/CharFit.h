#pragma once

#include <cstdint>

namespace Vantrel::QST {

// How a run of text is fitted to the width it had on the page, for "\charscalex" and
// "\expndtw". `ratio` is the percentage of the run's box width that its text needs at its
// nominal size (100: it fits as it is), `halfPoints` the font size in half points, `count` the
// character count. Pure; any thread.

// The horizontal scale in percent: 100 for runs that nearly fit at small sizes, else the ratio
// less a margin, never below 50 (long runs) or 40 (short runs); a single character that is not
// a number stays between 80 and 120.
[[nodiscard]] std::int32_t
ComputeCharScale(double ratio, bool isNumber, std::int32_t halfPoints, std::int32_t count);

// The letter spacing in twips (the caller truncates): small runs that nearly fit are condensed
// by spacing instead of scale; every other run gets 0.
[[nodiscard]] double ComputeCharSpacing(double ratio, std::int32_t halfPoints, std::int32_t count);

} // namespace Vantrel::QST
