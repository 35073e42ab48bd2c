#include "platform/image/ImageEncoder.h"

#include "platform/files/ReplaceFileContents.h"
#include "platform/image/ImagePreparation.h"

namespace Vantrel::Platform::Image {

ImageResult
EncodeImage(const Gfx::Bitmap& bitmap, const ImageSaveOptions& options, std::string& bytes) {
    bytes.clear();
    if (ImageResult checked = Gm::CheckSaveOptions(bitmap, options); !checked) {
        return checked;
    }
    try {
        return Gm::WriteToBytes({Gm::PrepareForWriting(bitmap, options)}, bytes);
    } catch (const std::exception& error) {
        return {std::string("Cannot encode the picture: ") + error.what()};
    }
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
