/*
 * Converts a page size in points to a capped pixel size with integer arithmetic alone, so each
 * division drops its fraction.
 */
#include "sources/ocr/OcrBitmapSize.h"

#include <algorithm>

namespace Vantrel::QST {

S_OcrBitmapSize OcrBitmapSize(std::int32_t widthPt, std::int32_t heightPt, std::int32_t rotation) {
    const bool upright = rotation == 0 || rotation == 180 || rotation == -180;
    // 64-bit: a hostile page box of 2^31 points must not overflow the product.
    std::int64_t width = static_cast<std::int64_t>(upright ? widthPt : heightPt) * 300 / 72;
    std::int64_t height = static_cast<std::int64_t>(upright ? heightPt : widthPt) * 300 / 72;
    if (width <= 0 || height <= 0) {
        return {};
    }
    // The minus one keeps the product strictly below the limit even when the division is exact. A
    // width above the limit makes this -1, which the check below turns into 0 x 0.
    height = std::min(height, kMaxOcrBitmapPixels / width - 1);
    width = std::min<std::int64_t>(width, kMaxOcrBitmapWidth);
    if (height <= 0) {
        return {};
    }
    return {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

} // namespace Vantrel::QST
