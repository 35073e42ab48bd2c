#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct ConversionOptions;
struct S_EmitterContext;

// The numbers the column-zone and frames emitters share. Every conversion to an integer
// truncates towards zero; values from a hostile page are clamped first, so a cast never
// overflows.

// The largest position or width RTF readers take (22 inches).
inline constexpr std::int32_t kMaxRtfPositionTwips = 31680;
// The line height is split 19/23 above the baseline and 4/23 below.
inline constexpr double kLineAscent = 19.0 / 23.0;
inline constexpr double kLineDescent = 4.0 / 23.0;

[[nodiscard]] inline std::int32_t TruncTwips(double value) {
    if (!(value == value)) { // NaN
        return 0;
    }
    return static_cast<std::int32_t>(std::clamp(value, -2.0e9, 2.0e9));
}

// A position capped at the largest RTF takes.
[[nodiscard]] inline std::int32_t CappedTwips(double value) {
    return std::min(TruncTwips(value), kMaxRtfPositionTwips);
}

// Whether the item's whole text reads as a number.
[[nodiscard]] bool IsNumberText(const S_FixedPosSize_TextItem& item,
                                const ConversionOptions& options);

// The percentage of the item's box width that its text needs at its nominal size: 100 when
// the measure is `minMeasure` points or less.
[[nodiscard]] double ItemFitPercentage(S_EmitterContext& context,
                                       const S_FixedPosSize_TextItem& item,
                                       double minMeasure);

// The same for running text, whose box is cut at the page's right edge: 100 when the measure
// is 5 points or less.
[[nodiscard]] double PageFitPercentage(S_EmitterContext& context,
                                       const S_FixedPosSize_TextItem& item);

// "\expndtw" and "\charscalex" for a run fitted at `percentage` (in OpenDocument text the
// letter spacing and horizontal scale of the item's text styles).
void WriteRunFit(S_EmitterContext& context,
                 const S_FixedPosSize_TextItem& item,
                 double percentage,
                 std::int32_t halfPoints);

// The largest size of the item's characters in half points (their font-table sizes).
[[nodiscard]] double LargestCharacterHalfPoints(const S_EmitterContext& context,
                                                const S_FixedPosSize_TextItem& item);

} // namespace Vantrel::QST
