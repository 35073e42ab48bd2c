#include "writers/sheet/PagePixels.h"

#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Vantrel::QST {

Platform::Gfx::Bitmap OpaquePageBitmap(Platform::Gfx::DeviceContext& context) {
    const int width = context.Width();
    const int height = context.Height();
    std::vector<std::uint32_t> pixels = context.TakePremultipliedPixels();
    if (pixels.empty() ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return Platform::Gfx::Bitmap(0, 0);
    }
    // Laid over white in place: the drawn page's own pixels become the picture's.
    for (std::uint32_t& p : pixels) {
        // Premultiplied over white: each channel gains what the alpha leaves uncovered.
        const std::uint32_t cover = 255U - (p >> 24);
        const std::uint32_t r = std::min(255U, ((p >> 16) & 0xFF) + cover);
        const std::uint32_t g = std::min(255U, ((p >> 8) & 0xFF) + cover);
        const std::uint32_t b = std::min(255U, (p & 0xFF) + cover);
        p = 0xFF000000U | (r << 16) | (g << 8) | b;
    }
    return Platform::Gfx::Bitmap(width, height, width, std::move(pixels));
}

} // namespace Vantrel::QST
