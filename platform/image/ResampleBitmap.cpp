/*
 * Checks the source and the requested size, then leaves the scaling to the codec module; a refused
 * size, an unavailable module and a failed call all end in the same 0 x 0 bitmap.
 */
#include "platform/image/ResampleBitmap.h"

#include "platform/image/ImageChecks.h"
#include "platform/image/ImageModule.h"

namespace Vantrel::Platform::Image {

Gfx::Bitmap ResampleBitmap(const Gfx::Bitmap& bitmap, int width, int height) {
    const ImageLimits limits;
    Gfx::Bitmap empty(0, 0);
    // The sign tests come before the casts: -1 as std::uint64_t would be a huge width.
    if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0 || width <= 0 || height <= 0 ||
        !SizeWithin(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                    limits)) {
        return empty;
    }
    std::string error;
    const S_ImageModule* codecs = ImageCodecs(error);
    Gfx::Bitmap out(0, 0);
    if (codecs == nullptr || !codecs->resample(bitmap, width, height, out)) {
        return empty; // the documented empty result of a failed resample
    }
    return out;
}

} // namespace Vantrel::Platform::Image
