#include "platform/image/ResampleBitmap.h"

#include "platform/image/MagickSupport.h"

namespace Vantrel::Platform::Image {

Gfx::Bitmap ResampleBitmap(const Gfx::Bitmap& bitmap, int width, int height) {
    const ImageLimits limits;
    Gfx::Bitmap empty(0, 0);
    if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0 || width <= 0 || height <= 0 ||
        !Gm::SizeWithin(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height),
                        limits)) {
        return empty;
    }
    try {
        Gm::EnsureInitialised();
        ::Magick::Image image = Gm::ToMagickImage(bitmap);
        ::Magick::Geometry size(static_cast<unsigned>(width), static_cast<unsigned>(height));
        size.aspect(true); // exactly this size
        image.filterType(MagickLib::BoxFilter);
        image.resize(size);
        Gfx::Bitmap out(0, 0);
        if (!Gm::FromMagickImage(*image.constImage(), limits, out)) {
            return empty;
        }
        return out;
    } catch (const std::exception&) {
        return empty; // the documented empty result of a failed resample
    }
}

} // namespace Vantrel::Platform::Image
