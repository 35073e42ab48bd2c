#include "platform/image/ImageFile.h"

#include "platform/files/MappedFile.h"
#include "platform/image/BilevelTiffFrame.h"
#include "platform/image/MagickSupport.h"
#include "platform/image/SniffImageFormat.h"

#include <cmath>
#include <functional>
#include <optional>
#include <system_error>
#include <utility>

namespace Vantrel::Platform::Image {

namespace {

constexpr double kCentimetresPerInch = 2.54;

double Dpi(double resolution, MagickLib::ResolutionType units) {
    if (!std::isfinite(resolution) || resolution <= 0) {
        return 0;
    }
    switch (units) {
    case MagickLib::PixelsPerInchResolution:
        return resolution;
    case MagickLib::PixelsPerCentimeterResolution:
        return resolution * kCentimetresPerInch;
    default:
        return 0; // only an aspect ratio
    }
}

int BitsPerPixel(const MagickLib::Image& image) {
    const int depth = image.depth > 8 ? 16 : 8;
    if (image.storage_class == MagickLib::PseudoClass && image.colors > 0 && image.colors <= 256) {
        return image.colors <= 2 ? 1 : image.colors <= 16 ? 4 : 8;
    }
    if (image.depth == 1) {
        return 1;
    }
    const bool grey = image.is_grayscale || image.colorspace == MagickLib::GRAYColorspace;
    return depth * ((grey ? 1 : 3) + (image.matte ? 1 : 0));
}

ImageFrameInfo FrameInfo(const MagickLib::Image& image) {
    ImageFrameInfo frame;
    frame.width = static_cast<int>(image.columns);
    frame.height = static_cast<int>(image.rows);
    frame.dpiX = Dpi(image.x_resolution, image.units);
    frame.dpiY = Dpi(image.y_resolution, image.units);
    frame.bitsPerPixel = BitsPerPixel(image);
    return frame;
}

// Decodes frame `index` with GraphicsMagick and hands its image to `take`.
ImageResult DecodeWithMagick(std::span<const std::byte> bytes,
                             ImageFileFormat format,
                             int index,
                             const ImageLimits& limits,
                             const std::function<ImageResult(const MagickLib::Image&)>& take) {
    try {
        Gm::ApplyLimits(limits);
        const Gm::ImageInfoHandle info = Gm::ReaderInfo(format, static_cast<unsigned>(index), 1);
        Gm::ExceptionScope exception;
        const Gm::ImageListHandle images(
            MagickLib::BlobToImage(info.get(), bytes.data(), bytes.size(), exception.Get()));
        if (!images || exception.IsError()) {
            return {"Cannot decode frame " + std::to_string(index + 1) + ": " +
                    exception.Reason("no image found")};
        }
        // Coders that cannot skip frames return them all; pick ours by its scene number.
        const MagickLib::Image* chosen = images.get();
        for (const MagickLib::Image* image = images.get(); image != nullptr; image = image->next) {
            if (image->scene == static_cast<unsigned long>(index)) {
                chosen = image;
                break;
            }
        }
        return take(*chosen);
    } catch (const std::exception& error) {
        return {"Cannot decode frame " + std::to_string(index + 1) + ": " + error.what()};
    }
}

} // namespace

ImageResult ImageFile::Open(const std::filesystem::path& file, const ImageLimits& newLimits) {
    bytes.clear();
    frames.clear();
    format = ImageFileFormat::Unknown;
    try {
        const Files::MappedFile mapped(file, static_cast<std::size_t>(newLimits.maxFileBytes));
        const auto data = std::as_bytes(mapped.Bytes());
        return OpenBytes(data, newLimits);
    } catch (const std::system_error& error) {
        return {error.code() == std::errc::file_too_large
                    ? "The image " + file.string() + " is larger than " +
                          std::to_string(newLimits.maxFileBytes) + " bytes"
                    : std::string(error.what())};
    }
}

ImageResult ImageFile::OpenBytes(std::span<const std::byte> data, const ImageLimits& newLimits) {
    bytes.clear();
    frames.clear();
    limits = newLimits;
    format = SniffImageFormat(data);
    if (format == ImageFileFormat::Unknown) {
        return {"Not a BMP, JPEG, PNG, GIF or TIFF image"};
    }
    if (data.size() > limits.maxFileBytes) {
        return {"The image is larger than " + std::to_string(limits.maxFileBytes) + " bytes"};
    }
    bytes.assign(data.begin(), data.end());
    ImageResult result = ReadHeaders();
    if (!result) {
        bytes.clear();
        frames.clear();
        format = ImageFileFormat::Unknown;
    }
    return result;
}

ImageResult ImageFile::ReadHeaders() {
    try {
        Gm::ApplyLimits(limits);
        // One frame past the limit tells a file with too many frames apart.
        const auto count = static_cast<unsigned>(std::max(limits.maxFrames, 0)) + 1;
        const Gm::ImageInfoHandle info = Gm::ReaderInfo(format, 0, count);
        info->ping = MagickTrue;
        Gm::ExceptionScope exception;
        const Gm::ImageListHandle images(
            MagickLib::PingBlob(info.get(), bytes.data(), bytes.size(), exception.Get()));
        if (!images || exception.IsError()) {
            return {"Cannot read the image: " + exception.Reason("no image found")};
        }
        for (const MagickLib::Image* image = images.get(); image != nullptr; image = image->next) {
            if (frames.size() >= static_cast<std::size_t>(std::max(limits.maxFrames, 0))) {
                return {"The image has more than " + std::to_string(limits.maxFrames) + " frames"};
            }
            if (!Gm::SizeWithin(image->columns, image->rows, limits)) {
                return {"Frame " + std::to_string(frames.size() + 1) + " is " +
                        std::to_string(image->columns) + " x " + std::to_string(image->rows) +
                        " pixels, more than the limits allow"};
            }
            frames.push_back(FrameInfo(*image));
        }
        return frames.empty() ? ImageResult{"The image holds no frame"} : ImageResult{};
    } catch (const std::exception& error) {
        return {std::string("Cannot read the image: ") + error.what()};
    }
}

ImageResult ImageFile::DecodeFrame(int index, Gfx::Bitmap& out) const {
    if (ImageResult checked = CheckFrame(index); !checked) {
        return checked;
    }
    return DecodeWithMagick(bytes, format, index, limits, [&](const MagickLib::Image& image) {
        return Gm::FromMagickImage(image, limits, out);
    });
}

ImageResult ImageFile::DecodeFrameGrey(int index, GreyFrame& out) const {
    if (ImageResult checked = CheckFrame(index); !checked) {
        return checked;
    }
    if (format == ImageFileFormat::Tiff &&
        frames[static_cast<std::size_t>(index)].bitsPerPixel == 1) {
        if (std::optional<GreyFrame> bilevel = ReadBilevelTiffFrame(bytes, index, limits)) {
            out = std::move(*bilevel);
            return {};
        }
    }
    return DecodeWithMagick(bytes, format, index, limits, [&](const MagickLib::Image& image) {
        return Gm::GreyFromMagickImage(image, limits, out);
    });
}

ImageResult ImageFile::CheckFrame(int index) const {
    if (index < 0 || index >= FrameCount()) {
        return {"The image has no frame " + std::to_string(index + 1)};
    }
    const ImageFrameInfo& frame = frames[static_cast<std::size_t>(index)];
    if (!Gm::SizeWithin(static_cast<std::uint64_t>(frame.width),
                        static_cast<std::uint64_t>(frame.height), limits)) {
        return {"Frame " + std::to_string(index + 1) + " is larger than the limits allow"};
    }
    return {};
}

} // namespace Vantrel::Platform::Image
