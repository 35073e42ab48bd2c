#include "platform/image/ImageEncoder.h"

#include "platform/files/ReplaceFileContents.h"
#include "platform/gfx/PngEncoder.h"
#include "platform/image/ImageChecks.h"
#include "platform/image/ImageModule.h"
#include "platform/image/JpegEncoder.h"

#include <sstream>
#include <vector>

namespace Vantrel::Platform::Image {

namespace {

// Colour PNG, the page export's most common file, goes through the graphics layer's encoder:
// its fast filtering writes a page several times faster than the general image library, whose
// adaptive filters make files only a fifth smaller.
ImageResult EncodeColourPng(const Gfx::Bitmap& bitmap, double dpi, std::string& bytes) {
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    std::vector<std::uint32_t> premultiplied(static_cast<std::size_t>(width) *
                                             static_cast<std::size_t>(height));
    const auto pixels = bitmap.Pixels();
    const auto stride = static_cast<std::size_t>(bitmap.GetStride());
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const std::uint32_t p = pixels[y * stride + x];
            const std::uint32_t a = p >> 24;
            const auto scaled = [&](int shift) { return ((p >> shift) & 0xFFU) * a / 255U; };
            premultiplied[y * static_cast<std::size_t>(width) + x] =
                a == 255U ? p : (a << 24) | (scaled(16) << 16) | (scaled(8) << 8) | scaled(0);
        }
    }
    std::ostringstream out;
    if (!Gfx::WritePremultipliedPng(premultiplied, width, height, out, dpi)) {
        return {"Cannot encode the picture as PNG"};
    }
    bytes = std::move(out).str();
    return {};
}

} // namespace

ImageResult
EncodeImage(const Gfx::Bitmap& bitmap, const ImageSaveOptions& options, std::string& bytes) {
    bytes.clear();
    if (ImageResult checked = CheckSaveOptions(bitmap, options); !checked) {
        return checked;
    }
    if (options.format == ImageFileFormat::Png && options.mode == ImageColourMode::Colour) {
        return EncodeColourPng(bitmap, options.dpi, bytes);
    }
    // Colour JPEG, the document writers' pictures, goes through libjpeg-turbo: several times
    // faster than the general image library for the same file, and without loading it.
    if (options.format == ImageFileFormat::Jpeg && options.mode == ImageColourMode::Colour) {
        if (!EncodeColourJpeg(bitmap, options.jpegQuality, options.dpi, bytes)) {
            return {"Cannot encode the picture as JPEG"};
        }
        return {};
    }
    std::string error;
    const S_ImageModule* codecs = ImageCodecs(error);
    if (codecs == nullptr) {
        return {"Cannot encode the picture: " + error};
    }
    return codecs->encode(bitmap, options, bytes);
}

ImageResult SaveImage(const Gfx::Bitmap& bitmap,
                      const std::filesystem::path& file,
                      const ImageSaveOptions& options) {
    std::string bytes;
    if (ImageResult encoded = EncodeImage(bitmap, options, bytes); !encoded) {
        return encoded;
    }
    if (const std::error_code error = Files::ReplaceFileContents(file, bytes)) {
        return {"Cannot save " + file.string() + ": " + error.message()};
    }
    return {};
}

} // namespace Vantrel::Platform::Image
