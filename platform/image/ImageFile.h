#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageTypes.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

namespace Vantrel::Platform::Image {

// An image file (BMP, JPEG, PNG, GIF, TIFF) opened for its frames: Open reads the headers of
// every frame without decoding pixels, DecodeFrame decodes one frame alone (a page of a
// multi-page TIFF, a frame of a GIF as stored, without compositing over earlier frames). The
// format comes from the content, never the name, and only that format's decoder sees the bytes.
// Frames beyond the limits are refused before any pixel memory is taken. The object keeps a
// copy of the file's bytes. GraphicsMagick's resource limits are process-wide, so files are read
// on one thread at a time; errors come back as results, nothing throws but std::bad_alloc.
class ImageFile {
  public:
    // On failure the object holds no frames.
    [[nodiscard]] ImageResult Open(const std::filesystem::path& file,
                                   const ImageLimits& limits = {});
    [[nodiscard]] ImageResult OpenBytes(std::span<const std::byte> bytes,
                                        const ImageLimits& limits = {});

    [[nodiscard]] ImageFileFormat Format() const { return format; }
    [[nodiscard]] int FrameCount() const { return static_cast<int>(frames.size()); }
    // The header of frame `index` (0 <= index < FrameCount()).
    [[nodiscard]] const ImageFrameInfo& Frame(int index) const {
        return frames.at(static_cast<std::size_t>(index));
    }

    // Decodes frame `index` into `out` (left as it was on failure).
    [[nodiscard]] ImageResult DecodeFrame(int index, Gfx::Bitmap& out) const;
    // Decodes frame `index` as 8-bit grey (luminance, ITU-R 601 weights) into `out`, left as it
    // was on failure. A frame with transparency is refused: its grey depends on what it is drawn
    // over. A bilevel TIFF frame is read without the general decoder.
    [[nodiscard]] ImageResult DecodeFrameGrey(int index, GreyFrame& out) const;

  private:
    [[nodiscard]] ImageResult ReadHeaders();
    // Refuses a frame that does not exist or lies past the limits.
    [[nodiscard]] ImageResult CheckFrame(int index) const;

    std::vector<std::byte> bytes;
    ImageLimits limits;
    ImageFileFormat format = ImageFileFormat::Unknown;
    std::vector<ImageFrameInfo> frames;
};

} // namespace Vantrel::Platform::Image
