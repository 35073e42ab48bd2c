// The module that holds the image layer's use of GraphicsMagick and libtiff (ImageModule.h),
// loaded by the layer's entries on the first image read or written by the library.
#include "platform/image/BilevelTiffFrame.h"
#include "platform/image/ImageModule.h"
#include "platform/image/ImagePreparation.h"
#include "platform/image/MagickSupport.h"
#include "platform/module/LoadModule.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Vantrel::Platform::Image {
namespace {

constexpr double kCentimetresPerInch = 2.54;

// Gives 0 for a resolution that is zero, negative, NaN or infinite, as for one without a unit. 100
// pixels per centimetre become 254 dpi.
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

// A palette image is judged by its number of colours: 2 give 1 bit, 16 give 4 and 17 give 8.
// Others count channels times 8 or 16 bits, so RGB with alpha at 16 bits gives 16 * (3 + 1) = 64.
int BitsPerPixel(const MagickLib::Image& image) {
    const int depth = image.depth > 8 ? 16 : 8;
    if (image.storage_class == MagickLib::PseudoClass && image.colors > 0 && image.colors <= 256) {
        return image.colors <= 2 ? 1 : image.colors <= 16 ? 4 : 8;
    }
    // Without this test a one-bit image that has no palette would be counted with 8 bits a
    // channel.
    if (image.depth == 1) {
        return 1;
    }
    const bool grey = image.is_grayscale || image.colorspace == MagickLib::GRAYColorspace;
    return depth * ((grey ? 1 : 3) + (image.matte ? 1 : 0));
}

// The casts narrow the library's unsigned long sizes to int, so the size has to be checked first,
// as ReadHeaders does with SizeWithin.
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
    // `take` runs inside this block too, so an exception from converting the pixels also becomes a
    // message.
    try {
        Gm::ApplyLimits(limits);
        const Gm::ImageInfoHandle info = Gm::ReaderInfo(format, static_cast<unsigned>(index), 1);
        Gm::ExceptionScope exception;
        // The handle owns the whole list and frees it on return: `take` must copy what it needs
        // and keep no pointer to the image.
        const Gm::ImageListHandle images(
            MagickLib::BlobToImage(info.get(), bytes.data(), bytes.size(), exception.Get()));
        // An image that comes together with an error is refused as well, so no partly decoded
        // frame is passed on as good.
        if (!images || exception.IsError()) {
            return {"Cannot decode frame " + std::to_string(index + 1) + ": " +
                    exception.Reason("no image found")};
        }
        // Coders that cannot skip frames return them all; pick ours by its scene number.
        const MagickLib::Image* chosen = images.get();
        // For index 2 in a list with scenes 0, 1 and 2 this picks the third image. When no scene
        // number matches, the first image stays chosen.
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

// Appends to `frames` without clearing it, and both the limit and the frame numbers in messages
// count from its size, so the caller has to pass it empty. After a failure it may still hold the
// frames accepted before the bad one.
ImageResult ReadHeaders(std::span<const std::byte> bytes,
                        ImageFileFormat format,
                        const ImageLimits& limits,
                        std::vector<ImageFrameInfo>& frames) {
    try {
        Gm::ApplyLimits(limits);
        // One frame past the limit tells a file with too many frames apart.
        const auto count = static_cast<unsigned>(std::max(limits.maxFrames, 0)) + 1;
        // With a limit of 10000 this asks for 10001 frames, and the loop below fails on meeting
        // the last of them. A negative limit counts as 0, so the first frame is already too many.
        const Gm::ImageInfoHandle info = Gm::ReaderInfo(format, 0, count);
        // Asks the coder for the headers without the pixels.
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
            // Has to come before FrameInfo, which narrows the size to int.
            if (!SizeWithin(image->columns, image->rows, limits)) {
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

ImageResult DecodeFrame(std::span<const std::byte> bytes,
                        ImageFileFormat format,
                        int index,
                        const ImageLimits& limits,
                        Gfx::Bitmap& out) {
    return DecodeWithMagick(bytes, format, index, limits, [&](const MagickLib::Image& image) {
        return Gm::FromMagickImage(image, limits, out);
    });
}

ImageResult DecodeFrameGrey(std::span<const std::byte> bytes,
                            ImageFileFormat format,
                            int index,
                            const ImageFrameInfo& frame,
                            const ImageLimits& limits,
                            GreyFrame& out) {
    // One-bit TIFF frames try the direct reader first. An empty result from it is no failure: the
    // frame then goes through GraphicsMagick like any other.
    if (format == ImageFileFormat::Tiff && frame.bitsPerPixel == 1) {
        if (std::optional<GreyFrame> bilevel = ReadBilevelTiffFrame(bytes, index, limits)) {
            out = std::move(*bilevel);
            return {};
        }
    }
    return DecodeWithMagick(bytes, format, index, limits, [&](const MagickLib::Image& image) {
        return Gm::GreyFromMagickImage(image, limits, out);
    });
}

// PrepareForWriting throws where WriteToBytes returns a result, so the block is here mainly for
// the former.
ImageResult Encode(const Gfx::Bitmap& bitmap, const ImageSaveOptions& options, std::string& bytes) {
    try {
        return Gm::WriteToBytes({Gm::PrepareForWriting(bitmap, options)}, bytes);
    } catch (const std::exception& error) {
        return {std::string("Cannot encode the picture: ") + error.what()};
    }
}

// The pictures of a sequence, prepared for writing as they are added.
struct S_Sequence {
    // Each holds its own pixels and settings, so a bitmap need not outlive the SequenceAdd call
    // that passed it.
    std::vector<::Magick::Image> images;
};

void* SequenceStart() {
    return std::make_unique<S_Sequence>().release(); // owned by the caller until SequenceEnd
}

ImageResult
SequenceAdd(void* sequence, const Gfx::Bitmap& bitmap, const ImageSaveOptions& options) {
    try {
        // When the preparation throws, nothing has been appended and the earlier pictures stay as
        // they were.
        static_cast<S_Sequence*>(sequence)->images.push_back(
            Gm::PrepareForWriting(bitmap, options));
    } catch (const std::exception& error) {
        return {std::string("Cannot add the picture: ") + error.what()};
    }
    return {};
}

ImageResult SequenceWrite(void* sequence, std::string& bytes) {
    // The images are copied for writing and stay in the sequence, which still has to be ended with
    // SequenceEnd.
    return Gm::WriteToBytes(static_cast<S_Sequence*>(sequence)->images, bytes);
}

// The unique_ptr takes ownership back and deletes the sequence on leaving; null does nothing.
void SequenceEnd(void* sequence) noexcept {
    const std::unique_ptr<S_Sequence> owned(static_cast<S_Sequence*>(sequence));
}

bool Resample(const Gfx::Bitmap& bitmap, int width, int height, Gfx::Bitmap& out) {
    // The default limits apply to the result, so a size beyond the bitmap's own bounds is not for
    // this function.
    const ImageLimits limits;
    try {
        Gm::EnsureInitialised();
        ::Magick::Image image = Gm::ToMagickImage(bitmap);
        ::Magick::Geometry size(static_cast<unsigned>(width), static_cast<unsigned>(height));
        // Otherwise the library would keep the proportions: 200 x 100 asked to fit 50 x 50 would
        // come out as 50 x 25.
        size.aspect(true); // exactly this size
        // The filter is a setting that resize reads, so it has to be set first. When shrinking, a
        // box filter averages the source pixels that each new pixel covers.
        image.filterType(MagickLib::BoxFilter);
        image.resize(size);
        return static_cast<bool>(Gm::FromMagickImage(*image.constImage(), limits, out));
    } catch (const std::exception&) {
        return false;
    }
}

// The entries are matched to the fields of S_ImageModule by position, so both orders have to
// change together.
constexpr S_ImageModule kTable{ReadHeaders, DecodeFrame,   DecodeFrameGrey, Encode,  SequenceStart,
                               SequenceAdd, SequenceWrite, SequenceEnd,     Resample};

} // namespace
} // namespace Vantrel::Platform::Image

// C linkage keeps the name unmangled and default visibility exports it, so the function can be
// looked up by name in the loaded module.
extern "C" __attribute__((visibility("default"))) const void*
qst_module_table(std::uint32_t* version, std::size_t* bytes) {
    return Vantrel::Platform::Module::HandOutTable(Vantrel::Platform::Image::kTable, version,
                                                   bytes);
}
