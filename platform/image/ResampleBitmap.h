#pragma once

#include "platform/gfx/Bitmap.h"

namespace Vantrel::Platform::Image {

// The bitmap scaled to width x height (aspect not kept) with a box filter: each new pixel
// averages the source area it covers, so downscaled text and line art keep their weight. A size
// outside the bitmaps' bounds, an empty source or a library failure gives an empty (0 x 0)
// bitmap. Nothing throws but std::bad_alloc.
[[nodiscard]] Gfx::Bitmap ResampleBitmap(const Gfx::Bitmap& bitmap, int width, int height);

} // namespace Vantrel::Platform::Image
