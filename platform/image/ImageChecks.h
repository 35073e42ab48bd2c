#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageTypes.h"

#include <algorithm>
#include <cstdint>

// The checks of sizes and save options that come before any image library is involved, shared
// by this folder's entries and its module (not for use outside it).
namespace Vantrel::Platform::Image {

// Whether a width and height lie within the limits (and the bitmaps' own bounds).
[[nodiscard]] inline bool
SizeWithin(std::uint64_t width, std::uint64_t height, const ImageLimits& limits) {
    const auto side = static_cast<std::uint64_t>(std::min(limits.maxSide, Gfx::Bitmap::kMaxSide));
    const auto pixels =
        static_cast<std::uint64_t>(std::min(limits.maxPixels, Gfx::Bitmap::kMaxPixels));
    return width > 0 && height > 0 && width <= side && height <= side && width * height <= pixels;
}

// Checks the options (a known format, a non-empty bitmap); empty when they can be written.
[[nodiscard]] inline ImageResult CheckSaveOptions(const Gfx::Bitmap& bitmap,
                                                  const ImageSaveOptions& options) {
    if (options.format == ImageFileFormat::Unknown) {
        return {"No image format given to save in"};
    }
    if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0) {
        return {"An empty picture cannot be saved"};
    }
    return {};
}

} // namespace Vantrel::Platform::Image
