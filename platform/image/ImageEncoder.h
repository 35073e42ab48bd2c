#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageTypes.h"

#include <filesystem>
#include <string>

namespace Vantrel::Platform::Image {

// Encodes the bitmap in the options' format and mode into `bytes` (replaced), for pictures
// embedded in documents. JPEG and BMP have no alpha and the grey and mono modes drop it: those
// are composited on white first. PNG, GIF and TIFF keep alpha in colour mode when the bitmap has
// any. Mono writes 1 bit per pixel (Group 4 compressed in TIFF). Fails for an empty bitmap or an
// Unknown format, or with the encoder's reason; `bytes` is then empty. Thread rule as ImageFile.
[[nodiscard]] ImageResult
EncodeImage(const Gfx::Bitmap& bitmap, const ImageSaveOptions& options, std::string& bytes);

// EncodeImage into `file`, which is replaced only once the whole image is written (through a
// temporary file beside it); on failure the file is as it was.
[[nodiscard]] ImageResult SaveImage(const Gfx::Bitmap& bitmap,
                                    const std::filesystem::path& file,
                                    const ImageSaveOptions& options);

} // namespace Vantrel::Platform::Image
