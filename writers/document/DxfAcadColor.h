#pragma once

#include <array>
#include <cstdint>

namespace Vantrel::QST {

// AutoCAD's indexed colours, for drawings whose readers show only the index (group 62) beside
// the true colour (group 420). Pure functions; any thread.

struct S_AcadRgb {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

// The palette entry of index 1..255: the nine named colours, the 240 hue steps (24 hues of 15
// degrees, five values, full and half saturation) and six greys. Index 0 and others give black.
[[nodiscard]] S_AcadRgb AcadPaletteColour(std::int32_t index);

// The index whose palette colour lies nearest (Euclidean distance of the three components) to
// a colour given as 0x00BBGGRR (red in the low byte); equal distances keep the lower index, and
// a colour 255 or more away from every entry gets 7.
[[nodiscard]] std::int32_t NearestAcadColorIndex(std::uint32_t bgr);

// 0x00RRGGBB, as group 420 holds a true colour, from 0x00BBGGRR.
[[nodiscard]] constexpr std::uint32_t DxfTrueColour(std::uint32_t bgr) {
    return ((bgr & 0xFFU) << 16) | (bgr & 0xFF00U) | ((bgr >> 16) & 0xFFU);
}

} // namespace Vantrel::QST
