/*
 * Collects pictures in a sequence held by the image module and touches the target file only in
 * Finish. The constructor loads the module and starts the sequence, Add checks each picture and
 * hands it over, and Finish fetches the encoded bytes, ends the sequence and replaces the file.
 * Failures, the constructor's included, are kept in `status`, which later calls return before
 * doing anything else.
 */
#include "platform/image/ImageSequenceWriter.h"

#include "platform/files/ReplaceFileContents.h"
#include "platform/image/ImageChecks.h"
#include "platform/image/ImageModule.h"

namespace Vantrel::Platform::Image {

// The image module's sequence, ended with the writer.
struct ImageSequenceWriter::Frames {
    const S_ImageModule* codecs = nullptr;
    void* sequence = nullptr;
    std::size_t count = 0;
    Frames(const S_ImageModule* codecs, void* sequence) : codecs(codecs), sequence(sequence) {}
    ~Frames() { codecs->sequenceEnd(sequence); }
    // A copy would end the same sequence twice.
    Frames(const Frames&) = delete;
    Frames& operator=(const Frames&) = delete;
};

ImageSequenceWriter::ImageSequenceWriter(std::filesystem::path file, ImageSaveOptions options)
    : file(std::move(file)), options(options) {
    if (options.format != ImageFileFormat::Tiff && options.format != ImageFileFormat::Gif) {
        status.message = "Only TIFF and GIF files hold several pictures";
        return;
    }
    std::string error;
    const S_ImageModule* codecs = ImageCodecs(error);
    if (codecs == nullptr) {
        // The parameter `file` has been moved from by now, so the message needs the member.
        status.message = "Cannot write " + this->file.string() + ": " + error;
        return;
    }
    frames = std::make_unique<Frames>(codecs, codecs->sequenceStart());
}

ImageSequenceWriter::~ImageSequenceWriter() = default;
ImageSequenceWriter::ImageSequenceWriter(ImageSequenceWriter&&) noexcept = default;
ImageSequenceWriter& ImageSequenceWriter::operator=(ImageSequenceWriter&&) noexcept = default;

ImageResult ImageSequenceWriter::Add(const Gfx::Bitmap& bitmap) {
    if (!status) {
        return status;
    }
    // With a clean status, null frames mean that Finish has already taken them.
    if (!frames) {
        return status = {"The picture sequence is already finished"};
    }
    if (ImageResult checked = CheckSaveOptions(bitmap, options); !checked) {
        return status = checked;
    }
    if (ImageResult added = frames->codecs->sequenceAdd(frames->sequence, bitmap, options);
        !added) {
        return status = added;
    }
    // Counted only once the module has accepted the picture, so Finish can tell an empty sequence.
    ++frames->count;
    return {};
}

ImageResult ImageSequenceWriter::Finish() {
    if (!status) {
        return status;
    }
    if (!frames || frames->count == 0) {
        return status = {"No picture was added to " + file.string()};
    }
    std::string bytes;
    const ImageResult written = frames->codecs->sequenceWrite(frames->sequence, bytes);
    // `bytes` holds the encoded file by itself, so the pictures are freed before the disk is
    // touched, whether or not encoding worked.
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
