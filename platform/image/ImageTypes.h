#pragma once

#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantrel::Platform::Image {

enum class ImageFileFormat { Unknown, Bmp, Jpeg, Png, Gif, Tiff };

// The outcome of an image operation: empty when it worked, else a message for the user or the
// log (the decoder's or encoder's own reason where it gave one).
struct ImageResult {
    std::string message;
    [[nodiscard]] explicit operator bool() const { return message.empty(); }
};

// Bounds on the image files a reader accepts; the pixel bounds are the bitmaps' own, so any
// frame accepted can be decoded into one.
struct ImageLimits {
    std::uint64_t maxFileBytes = std::uint64_t{1} << 30; // 1 GiB
    int maxSide = Gfx::Bitmap::kMaxSide;
    std::int64_t maxPixels = Gfx::Bitmap::kMaxPixels;
    // Far above any scanned document or animation we open; a bound on the header walk.
    int maxFrames = 10000;
};

// One frame's header. dpi is 0 when the file states none (or states only an aspect ratio).
// bitsPerPixel as stored: 1 (bilevel), 4 or 8 (palette or grey), 24 (RGB), 32 (RGB with
// alpha); 16-bit samples double it.
struct ImageFrameInfo {
    int width = 0;
    int height = 0;
    double dpiX = 0;
    double dpiY = 0;
    int bitsPerPixel = 0;
};

// An 8-bit grey frame: rows of `width` bytes without padding, top row first; 0 black, 255 white.
struct GreyFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Mono is 1 bit per pixel: the grey value thresholded at half.
enum class ImageColourMode { Colour, Grey, Mono };

struct ImageSaveOptions {
    ImageFileFormat format = ImageFileFormat::Png;
    int jpegQuality = 85; // 1 to 100
    ImageColourMode mode = ImageColourMode::Colour;
    double dpi = 0;               // 0: not written
    int gifDelayCentiseconds = 0; // between the frames of an animated GIF
};

} // namespace Vantrel::Platform::Image
