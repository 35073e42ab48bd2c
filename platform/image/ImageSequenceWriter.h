#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageTypes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::Platform::Image {

// Writes several pictures as one file: the pages of a multi-page TIFF or the frames of an
// animated GIF (looping for ever, gifDelayCentiseconds apart), each prepared as EncodeImage
// would. The frames are kept until Finish, which replaces the file only when all of it is
// written. Other formats hold one picture and are refused. The first failure sticks. Move-only,
// thread rule as ImageFile.
class ImageSequenceWriter {
  public:
    ImageSequenceWriter(std::filesystem::path file, ImageSaveOptions options);
    ~ImageSequenceWriter();
    ImageSequenceWriter(ImageSequenceWriter&&) noexcept;
    ImageSequenceWriter& operator=(ImageSequenceWriter&&) noexcept;

    [[nodiscard]] ImageResult Add(const Gfx::Bitmap& bitmap);
    // Fails when nothing was added.
    [[nodiscard]] ImageResult Finish();

  private:
    struct Frames;
    std::filesystem::path file;
    ImageSaveOptions options;
    std::unique_ptr<Frames> frames;
    ImageResult status;
};

} // namespace Vantrel::Platform::Image
