#pragma once

#include <cstdint>
#include <ostream>
#include <span>

namespace Vantrel::Platform::Gfx {

// Writes premultiplied ARGB words (row-major, stride = width) as an 8-bit PNG: RGB when every
// pixel is opaque, else RGBA with the colours un-premultiplied (rounded to nearest, a fully
// transparent pixel 0). Rows use the Up filter and deflate at its fastest level: a page of
// pixels is encoded several times faster than with adaptive filtering at the default level,
// in files about a fifth larger. A `dpi` above 0 is written as the pixel density. False when
// the sizes do not match the pixels or the stream fails. One thread, no state.
[[nodiscard]] bool WritePremultipliedPng(std::span<const std::uint32_t> pixels,
                                         int width,
                                         int height,
                                         std::ostream& out,
                                         double dpi = 0);

} // namespace Vantrel::Platform::Gfx
