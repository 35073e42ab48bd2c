/*
 * Lays a drawn page's premultiplied pixels over white, one 32-bit value at a time, and returns
 * them as a bitmap whose alpha is 255 throughout.
 */
#include "writers/sheet/PagePixels.h"

#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Vantrel::QST {

Platform::Gfx::Bitmap OpaquePageBitmap(const Platform::Gfx::DeviceContext& context) {
    const std::span<const std::uint32_t> source = context.PremultipliedPixels();
    const int width = context.Width();
    const int height = context.Height();
    // Both sides are widened before multiplying, so a large page cannot overflow int.
    if (source.empty() ||
        source.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return Platform::Gfx::Bitmap(0, 0);
    }
    // Filled as it is made, never zeroed first.
    std::vector<Platform::Gfx::Argb> pixels;
    pixels.reserve(source.size());
    for (const std::uint32_t p : source) {
        // Premultiplied over white: each channel gains what the alpha leaves uncovered.
        const std::uint32_t cover = 255U - (p >> 24);
        // With alpha 128 the cover is 127, so a stored red of 64 becomes 191; the minimum stops a
        // channel larger than its alpha from spilling into its neighbour.
        const std::uint32_t r = std::min(255U, ((p >> 16) & 0xFF) + cover);
        const std::uint32_t g = std::min(255U, ((p >> 8) & 0xFF) + cover);
        const std::uint32_t b = std::min(255U, (p & 0xFF) + cover);
        pixels.push_back(0xFF000000U | (r << 16) | (g << 8) | b);
    }
    return Platform::Gfx::Bitmap(width, height, width, std::move(pixels));
}

} // namespace Vantrel::QST
