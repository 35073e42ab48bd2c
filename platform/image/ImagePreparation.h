#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageTypes.h"

#include <Magick++.h>

// Turning a bitmap into the GraphicsMagick image that a save writes, shared by the single-image
// encoder and the sequence writer of this folder (not for use outside it).
namespace Vantrel::Platform::Image::Gm {

// The image to write: composited on white where the output has no alpha (JPEG, BMP, the grey
// and mono modes), grey or thresholded for those modes, with the format's coder, quality,
// compression (Group 4 for mono TIFF, LZW for other TIFF), density and GIF delay set. Throws
// Magick::Exception from the library.
[[nodiscard]] ::Magick::Image PrepareForWriting(const Gfx::Bitmap& bitmap,
                                                const ImageSaveOptions& options);

// The bytes of one image or of a sequence written with its coder; a warning that still
// produced bytes is no failure. Catches everything the library throws.
[[nodiscard]] ImageResult WriteToBytes(const std::vector<::Magick::Image>& images,
                                       std::string& bytes);

} // namespace Vantrel::Platform::Image::Gm
