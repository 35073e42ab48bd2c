#pragma once

#include "platform/gfx/GfxTypes.h"

#include <vector>

namespace Vantrel::Platform::Gfx {

class GraphicsPath;

// Turns a path given in device pixels into the rectangles of the pixels whose centres it
// covers (its fill mode decides), inside `window`, in y-x banded order with equal consecutive
// rows merged. The mask is rasterised one band at a time, so memory stays near kBandBytes
// whatever the window's size; a window wider or taller than kMaxRasterSide is cut to it.
// Curves must already be flattened; an empty window or path gives no rectangles.
inline constexpr int kMaxRasterSide = 1 << 18;
inline constexpr int kBandBytes = 1 << 20;

[[nodiscard]] std::vector<Rect> RasterisePath(const GraphicsPath& flatDevicePath, Rect window);

} // namespace Vantrel::Platform::Gfx
