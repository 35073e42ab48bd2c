#pragma once

#include <cstdint>

namespace Vantrel::QST {

// The size of the bitmap a page is recognised from, in pixels at 300 dots per inch.
struct S_OcrBitmapSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The page bitmap's pixels in all stay below this (0x18B1000), so its 32-bit pixels stay
// under 104 MB; its width stays at or below kMaxOcrBitmapWidth.
inline constexpr std::int32_t kMaxOcrBitmapPixels = 25'890'816;
inline constexpr std::int32_t kMaxOcrBitmapWidth = 6826;

// The bitmap of a page of widthPt x heightPt points (sides exchanged for a page turned by other
// than 0 or 180 degrees) at 300 dpi, truncated; the height is bounded first, with the unbounded
// width, then the width. A side that comes out 0 or less (an empty or hostile page) gives 0 x 0,
// before anything is divided by it.
[[nodiscard]] S_OcrBitmapSize
OcrBitmapSize(std::int32_t widthPt, std::int32_t heightPt, std::int32_t rotation);

} // namespace Vantrel::QST
