#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The page view's zoom: a factor between 0.05 and 4 in one of four modes, the thirteen zoom
// steps with their texts, zoom texts read and written, and the fit modes' factors. Pure.
namespace Vantrel::QST {

enum class ZoomMode : std::int32_t { Custom = 0, ActualSize = 1, FitPage = 2, FitWidth = 3 };

inline constexpr double kMinZoom = 0.05;
inline constexpr double kMaxZoom = 4.0;
// Rising order.
inline constexpr std::array<double, 13> kZoomSteps{0.05, 0.125, 0.25, 0.3333, 0.5, 0.6667, 0.75,
                                                   1.0,  1.25,  1.5,  2.0,    3.0, 4.0};

struct S_Zoom {
    ZoomMode mode = ZoomMode::FitPage;
    double factor = kMinZoom;
};

// The first step above the factor; nullopt at 4 or more.
[[nodiscard]] std::optional<double> NextZoomIn(double factor);
// The largest step below the factor; nullopt at 0.05 or less.
[[nodiscard]] std::optional<double> NextZoomOut(double factor);
// The index of the footer's zoom box entry for an exact step (0 for 400 % .. 12 for 5 %).
[[nodiscard]] std::optional<std::int32_t> ZoomStepIndex(double factor);

// What a zoom text asks for: a mode name (any case; the shown names and their short forms) or a
// number at its start read as a percentage cut to two decimals ("125%" and "125" give 1.25); a
// text without a number gives factor 0, which the next drawing clamps to 0.05. The mode names
// are passed in so they follow the string table.
struct S_ZoomNames {
    std::array<std::u16string, 3> actualSize; // shown name first
    std::array<std::u16string, 3> fitPage;
    std::array<std::u16string, 3> fitWidth;
};
[[nodiscard]] S_Zoom ZoomFromText(std::u16string_view text, const S_ZoomNames& names, S_Zoom now);
// The text the footer shows: the mode's name, the step's text, or the percentage with no, one
// or two decimals (a point whatever the locale).
[[nodiscard]] std::u16string ZoomText(const S_Zoom& zoom, const S_ZoomNames& names);

// The factor a fit mode gives for a page of the size in pixels at zoom 1 in a window of the
// size (15 pixels of margin), clamped to 0.05 .. 4; the factor itself for the other modes.
[[nodiscard]] double FittedZoom(const S_Zoom& zoom,
                                double pageWidthPx,
                                double pageHeightPx,
                                std::int32_t clientWidth,
                                std::int32_t clientHeight);

} // namespace Vantrel::QST
