#include "platform/image/ImageSequenceWriter.h"

#include "platform/files/ReplaceFileContents.h"
#include "platform/image/ImagePreparation.h"

namespace Vantrel::Platform::Image {

struct ImageSequenceWriter::Frames {
    std::vector<::Magick::Image> images;
};

ImageSequenceWriter::ImageSequenceWriter(std::filesystem::path file, ImageSaveOptions options)
    : file(std::move(file)), options(options), frames(std::make_unique<Frames>()) {
    if (options.format != ImageFileFormat::Tiff && options.format != ImageFileFormat::Gif) {
        status.message = "Only TIFF and GIF files hold several pictures";
    }
}

ImageSequenceWriter::~ImageSequenceWriter() = default;
ImageSequenceWriter::ImageSequenceWriter(ImageSequenceWriter&&) noexcept = default;
ImageSequenceWriter& ImageSequenceWriter::operator=(ImageSequenceWriter&&) noexcept = default;

ImageResult ImageSequenceWriter::Add(const Gfx::Bitmap& bitmap) {
    if (!status) {
        return status;
    }
    if (!frames) {
        return status = {"The picture sequence is already finished"};
    }
    if (ImageResult checked = Gm::CheckSaveOptions(bitmap, options); !checked) {
        return status = checked;
    }
    try {
        frames->images.push_back(Gm::PrepareForWriting(bitmap, options));
    } catch (const std::exception& error) {
        return status = {std::string("Cannot add the picture: ") + error.what()};
    }
    return {};
}

ImageResult ImageSequenceWriter::Finish() {
    if (!status) {
        return status;
    }
    if (!frames || frames->images.empty()) {
        return status = {"No picture was added to " + file.string()};
    }
    std::string bytes;
    const ImageResult written = Gm::WriteToBytes(frames->images, bytes);
    frames.reset();
    if (!written) {
        return status = written;
    }
    if (const std::error_code error = Files::ReplaceFileContents(file, bytes)) {
        return status = {"Cannot save " + file.string() + ": " + error.message()};
    }
    return {};
}

} // namespace Vantrel::Platform::Image
