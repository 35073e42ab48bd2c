#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The table of the module that holds the image layer's use of GraphicsMagick and libtiff
// (MagickCodecs.cpp). The layer's entries check their arguments and limits first; the
// functions here do the library's part.
namespace Vantrel::Platform::Image {

struct S_ImageModule {
    static constexpr std::uint32_t kVersion = 1;
    static constexpr const char* kModuleFile = "qst_image_module.so";

    // The headers of every frame of a file whose format is known (ImageFile::Open).
    ImageResult (*readHeaders)(std::span<const std::byte> bytes,
                               ImageFileFormat format,
                               const ImageLimits& limits,
                               std::vector<ImageFrameInfo>& frames);
    // One frame decoded in colour or as grey (ImageFile::DecodeFrame, DecodeFrameGrey).
    ImageResult (*decodeFrame)(std::span<const std::byte> bytes,
                               ImageFileFormat format,
                               int index,
                               const ImageLimits& limits,
                               Gfx::Bitmap& out);
    ImageResult (*decodeFrameGrey)(std::span<const std::byte> bytes,
                                   ImageFileFormat format,
                                   int index,
                                   const ImageFrameInfo& frame,
                                   const ImageLimits& limits,
                                   GreyFrame& out);
    // A bitmap whose options passed CheckSaveOptions, encoded by the library.
    ImageResult (*encode)(const Gfx::Bitmap& bitmap,
                          const ImageSaveOptions& options,
                          std::string& bytes);
    // A sequence of pictures for one file (ImageSequenceWriter): started, added to, written
    // once into bytes, and ended (freed) in every case.
    void* (*sequenceStart)();
    ImageResult (*sequenceAdd)(void* sequence,
                               const Gfx::Bitmap& bitmap,
                               const ImageSaveOptions& options);
    ImageResult (*sequenceWrite)(void* sequence, std::string& bytes);
    void (*sequenceEnd)(void* sequence) noexcept;
    // ResampleBitmap for a size within the limits; false when the library failed.
    bool (*resample)(const Gfx::Bitmap& bitmap, int width, int height, Gfx::Bitmap& out);
};

// The module, loaded on first use; null with the reason in `error` when it cannot be.
[[nodiscard]] const S_ImageModule* ImageCodecs(std::string& error);

} // namespace Vantrel::Platform::Image
