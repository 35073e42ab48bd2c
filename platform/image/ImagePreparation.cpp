/*
 * Turns a bitmap into a Magick image that is ready for its coder, and writes one or more such
 * images into a byte string. PrepareForWriting decides first whether alpha survives; if not, the
 * pixels are composited on white and reduced to the colour mode here, before the library sees
 * them. Format, type, compression, quality, delay and density are then set on the result.
 * WriteToBytes turns library exceptions into an ImageResult, while PrepareForWriting lets them
 * through to its caller.
 */
#include "platform/image/ImagePreparation.h"

#include "platform/image/MagickSupport.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::Platform::Image::Gm {

namespace {

constexpr int kMonoThreshold = 128;

// Adding 127 rounds to the nearest value. Alpha 255 gives the channel back unchanged, alpha 0
// gives 255, and black at alpha 128 gives (0 + 32385 + 127) / 255 = 127.
std::uint8_t OverWhite(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Rec. 601 luma, the weights every grey conversion of scanned documents uses.
std::uint8_t Luma(Gfx::Argb c) {
    // The weights add up to 1000, so white stays 255; pure red gives (76245 + 500) / 1000 = 76.
    return static_cast<std::uint8_t>(
        (299 * Gfx::RedOf(c) + 587 * Gfx::GreenOf(c) + 114 * Gfx::BlueOf(c) + 500) / 1000);
}

// Compositing comes before the luma, so a fully transparent black pixel ends up white in every
// mode. In mono, grey 127 becomes 0 and 128 becomes 255.
Gfx::Argb Flattened(Gfx::Argb c, ImageColourMode mode) {
    const std::uint32_t alpha = Gfx::AlphaOf(c);
    const Gfx::Argb opaque =
        Gfx::MakeArgb(255, OverWhite(Gfx::RedOf(c), alpha), OverWhite(Gfx::GreenOf(c), alpha),
                      OverWhite(Gfx::BlueOf(c), alpha));
    if (mode == ImageColourMode::Colour) {
        return opaque;
    }
    std::uint8_t grey = Luma(opaque);
    if (mode == ImageColourMode::Mono) {
        grey = grey < kMonoThreshold ? 0 : 255;
    }
    return Gfx::MakeArgb(255, grey, grey, grey);
}

bool KeepsAlpha(const ImageSaveOptions& options) {
    return options.mode == ImageColourMode::Colour &&
           (options.format == ImageFileFormat::Png || options.format == ImageFileFormat::Gif ||
            options.format == ImageFileFormat::Tiff);
}

void SetDensity(::Magick::Image& image, double dpi) {
    // Written as a negation so that NaN is refused too; infinity passes it and needs the second
    // test.
    if (!(dpi > 0) || !std::isfinite(dpi)) {
        return;
    }
    image.resolutionUnits(MagickLib::PixelsPerInchResolution);
    // Magick++ images share their data by reference count: this gives the image its own copy
    // before the fields are written directly.
    image.modifyImage();
    image.image()->x_resolution = dpi;
    image.image()->y_resolution = dpi;
    image.image()->units = MagickLib::PixelsPerInchResolution;
}

void SetTypeAndCompression(::Magick::Image& image, const ImageSaveOptions& options) {
    const bool tiff = options.format == ImageFileFormat::Tiff;
    switch (options.mode) {
    case ImageColourMode::Mono:
        image.type(MagickLib::BilevelType);
        image.depth(1);
        if (tiff) {
            image.compressType(MagickLib::Group4Compression);
        }
        // Leaving here keeps the LZW setting below from replacing Group 4.
        return;
    case ImageColourMode::Grey:
        image.type(MagickLib::GrayscaleType);
        image.depth(8);
        if (options.format == ImageFileFormat::Bmp) {
            // BMP has no grey pixels: 256 grey palette entries make it 8 bits a pixel.
            image.type(MagickLib::PaletteType);
        }
        break;
    case ImageColourMode::Colour:
        image.depth(8);
        break;
    }
    if (tiff) {
        image.compressType(MagickLib::LZWCompression);
    }
}

} // namespace

::Magick::Image PrepareForWriting(const Gfx::Bitmap& bitmap, const ImageSaveOptions& options) {
    EnsureInitialised();
    const bool keepAlpha = KeepsAlpha(options) && !bitmap.IsOpaque();
    ::Magick::Image image;
    if (keepAlpha) {
        image = ToMagickImage(bitmap);
        // Straight alpha, as our pixels hold it; readers take unspecified extra samples as
        // padding.
        image.defineValue("tiff", "alpha", "unassociated");
    } else {
        Gfx::Bitmap flat = bitmap;
        for (Gfx::Argb& pixel : flat.Pixels()) {
            pixel = Flattened(pixel, options.mode);
        }
        image = ToMagickImage(flat);
        image.matte(false);
    }
    image.magick(CoderName(options.format));
    SetTypeAndCompression(image, options);
    if (options.format == ImageFileFormat::Jpeg) {
        // Clamped while still signed: a negative number cast to unsigned would become a huge one.
        image.quality(static_cast<unsigned>(std::clamp(options.jpegQuality, 1, 100)));
    }
    if (options.format == ImageFileFormat::Gif) {
        image.animationDelay(static_cast<unsigned>(std::max(options.gifDelayCentiseconds, 0)));
        image.animationIterations(0);
    }
    SetDensity(image, options.dpi);
    return image;
}

ImageResult WriteToBytes(const std::vector<::Magick::Image>& images, std::string& bytes) {
    bytes.clear();
    if (images.empty()) {
        return {"No picture to write"};
    }
    ::Magick::Blob blob;
    try {
        // Writing links the images to one another, which needs elements that can be changed, so it
        // works on a copy.
        std::vector<::Magick::Image> sequence = images;
        ::Magick::writeImages(sequence.begin(), sequence.end(), &blob, true);
    } catch (const ::Magick::Warning&) {
        // The bytes written despite the warning are taken below.
    } catch (const std::exception& error) {
        return {std::string("Cannot write the picture: ") + error.what()};
    }
    // A warning also leads here, so the length decides whether anything was written.
    if (blob.length() == 0) {
        return {"Cannot write the picture: the encoder produced nothing"};
    }
    bytes.assign(static_cast<const char*>(blob.data()), blob.length());
    return {};
}

} // namespace Vantrel::Platform::Image::Gm
