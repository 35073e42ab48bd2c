#include "platform/image/MagickSupport.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace Vantrel::Platform::Image::Gm {

namespace {

// Pixel memory beyond the bitmap itself: GraphicsMagick's own cache holds 16-bit samples (8 bytes
// a pixel) plus working copies, so allow four times a bitmap's size, and never less than a
// small picture's working set, so tight pixel limits still decode in memory.
constexpr std::int64_t kMagickBytesPerPixel = 32;
constexpr std::int64_t kMinMagickMemoryBytes = std::int64_t{256} << 20;

} // namespace

void EnsureInitialised() {
    static std::once_flag once;
    std::call_once(once, [] {
        ::Magick::InitializeMagick(nullptr);
        // The pictures a conversion reads and writes are page-sized at most: worker threads
        // cost more waiting for each other than they save (a third of the time of an
        // image-heavy document went to threads spinning).
        MagickLib::SetMagickResourceLimit(MagickLib::ThreadsResource, 1);
    });
}

void ApplyLimits(const ImageLimits& limits) {
    EnsureInitialised();
    const std::int64_t pixels =
        std::clamp<std::int64_t>(limits.maxPixels, 1, Gfx::Bitmap::kMaxPixels);
    const std::int64_t side = std::clamp(limits.maxSide, 1, Gfx::Bitmap::kMaxSide);
    MagickLib::SetMagickResourceLimit(MagickLib::WidthResource, side);
    MagickLib::SetMagickResourceLimit(MagickLib::HeightResource, side);
    MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, pixels);
    MagickLib::SetMagickResourceLimit(
        MagickLib::MemoryResource, std::max(pixels * kMagickBytesPerPixel, kMinMagickMemoryBytes));
}

const char* CoderName(ImageFileFormat format) {
    switch (format) {
    case ImageFileFormat::Bmp:
        return "BMP";
    case ImageFileFormat::Jpeg:
        return "JPEG";
    case ImageFileFormat::Png:
        return "PNG";
    case ImageFileFormat::Gif:
        return "GIF";
    case ImageFileFormat::Tiff:
        return "TIFF";
    case ImageFileFormat::Unknown:
        break;
    }
    return "";
}

std::string ExceptionScope::Reason(const char* fallback) const {
    std::string reason = info.reason != nullptr ? info.reason : fallback;
    if (info.description != nullptr) {
        reason += std::string(" (") + info.description + ")";
    }
    return reason;
}

ImageInfoHandle ReaderInfo(ImageFileFormat format, unsigned first, unsigned count) {
    EnsureInitialised();
    ImageInfoHandle info(MagickLib::CloneImageInfo(nullptr));
    // "PNG:" as the name makes the library take that coder as given instead of detecting one.
    const std::string name = std::string(CoderName(format)) + ":";
    std::strncpy(info->filename, name.c_str(), MaxTextExtent - 1);
    std::strncpy(info->magick, CoderName(format), MaxTextExtent - 1);
    info->subimage = first;
    info->subrange = count;
    return info;
}

::Magick::Image ToMagickImage(const Gfx::Bitmap& bitmap) {
    const auto width = static_cast<std::size_t>(bitmap.GetWidth());
    const auto height = static_cast<std::size_t>(bitmap.GetHeight());
    const auto stride = static_cast<std::size_t>(bitmap.GetStride());
    // Argb is a native 32-bit word: blue, green, red, alpha in memory on this little-endian
    // platform, which is GraphicsMagick's "BGRA" map ('A' is alpha, 255 opaque).
    std::vector<Gfx::Argb> packed(width * height);
    const auto pixels = bitmap.Pixels();
    for (std::size_t y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * stride), width,
                    packed.begin() + static_cast<std::ptrdiff_t>(y * width));
    }
    ::Magick::Image image;
    image.read(static_cast<unsigned>(width), static_cast<unsigned>(height), "BGRA",
               MagickLib::CharPixel, packed.data());
    return image;
}

ImageResult
FromMagickImage(const MagickLib::Image& image, const ImageLimits& limits, Gfx::Bitmap& out) {
    if (!SizeWithin(image.columns, image.rows, limits)) {
        return {"The image is " + std::to_string(image.columns) + " x " +
                std::to_string(image.rows) + " pixels, more than the limits allow"};
    }
    Gfx::Bitmap bitmap(static_cast<int>(image.columns), static_cast<int>(image.rows));
    ExceptionScope exception;
    if (MagickLib::DispatchImage(&image, 0, 0, image.columns, image.rows, "BGRA",
                                 MagickLib::CharPixel, bitmap.Pixels().data(),
                                 exception.Get()) != MagickPass) {
        return {"Cannot take the decoded pixels: " + exception.Reason("export failed")};
    }
    if (!image.matte) {
        // Without an alpha channel the 'A' of the map is not defined: the picture is opaque.
        for (Gfx::Argb& pixel : bitmap.Pixels()) {
            pixel |= 0xFF000000U;
        }
    }
    out = std::move(bitmap);
    return {};
}

ImageResult
GreyFromMagickImage(const MagickLib::Image& image, const ImageLimits& limits, GreyFrame& out) {
    if (!SizeWithin(image.columns, image.rows, limits)) {
        return {"The image is " + std::to_string(image.columns) + " x " +
                std::to_string(image.rows) + " pixels, more than the limits allow"};
    }
    if (image.matte) {
        return {"The image has transparency: its grey depends on what it is drawn over"};
    }
    GreyFrame frame;
    frame.width = static_cast<int>(image.columns);
    frame.height = static_cast<int>(image.rows);
    frame.pixels.resize(static_cast<std::size_t>(image.columns) * image.rows);
    ExceptionScope exception;
    if (MagickLib::DispatchImage(&image, 0, 0, image.columns, image.rows, "I", MagickLib::CharPixel,
                                 frame.pixels.data(), exception.Get()) != MagickPass) {
        return {"Cannot take the decoded pixels: " + exception.Reason("export failed")};
    }
    out = std::move(frame);
    return {};
}

} // namespace Vantrel::Platform::Image::Gm
