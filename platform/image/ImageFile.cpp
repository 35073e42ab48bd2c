/*
 * Keeps a copy of the encoded bytes and a list of frame headers, and passes them to the codec
 * module for the actual reading. Open maps the file and hands the view to OpenBytes, which
 * recognises the format, checks the size, copies the bytes and fills the list through ReadHeaders.
 * Both decode calls pass CheckFrame first, so without a successful open they find an empty list
 * and are refused.
 */
#include "platform/image/ImageFile.h"

#include "platform/files/MappedFile.h"
#include "platform/image/ImageChecks.h"
#include "platform/image/ImageModule.h"
#include "platform/image/SniffImageFormat.h"

#include <string>
#include <system_error>

namespace Vantrel::Platform::Image {

ImageResult ImageFile::Open(const std::filesystem::path& file, const ImageLimits& newLimits) {
    // Cleared here as well as in OpenBytes: if mapping throws, OpenBytes is not reached, and the
    // frames of an earlier file would remain.
    bytes.clear();
    frames.clear();
    format = ImageFileFormat::Unknown;
    try {
        // The mapping lasts only for this block, which is enough because OpenBytes copies what it
        // keeps.
        const Files::MappedFile mapped(file, static_cast<std::size_t>(newLimits.maxFileBytes));
        const auto data = std::as_bytes(mapped.Bytes());
        return OpenBytes(data, newLimits);
    } catch (const std::system_error& error) {
        return {error.code() == std::errc::file_too_large
                    ? "The image " + file.string() + " is larger than " +
                          std::to_string(newLimits.maxFileBytes) + " bytes"
                    : std::string(error.what())};
    }
}

ImageResult ImageFile::OpenBytes(std::span<const std::byte> data, const ImageLimits& newLimits) {
    bytes.clear();
    frames.clear();
    limits = newLimits;
    format = SniffImageFormat(data);
    if (format == ImageFileFormat::Unknown) {
        return {"Not a BMP, JPEG, PNG, GIF or TIFF image"};
    }
    // Covers callers that pass memory directly, without Open's capped mapping, and comes before
    // the copy so that an oversized input costs no memory.
    if (data.size() > limits.maxFileBytes) {
        return {"The image is larger than " + std::to_string(limits.maxFileBytes) + " bytes"};
    }
    bytes.assign(data.begin(), data.end());
    ImageResult result = ReadHeaders();
    // Drops whatever the header reader had already added to the list, so FrameCount() is 0 after a
    // failure.
    if (!result) {
        bytes.clear();
        frames.clear();
        format = ImageFileFormat::Unknown;
    }
    return result;
}

ImageResult ImageFile::ReadHeaders() {
    std::string error;
    const S_ImageModule* codecs = ImageCodecs(error);
    if (codecs == nullptr) {
        return {"Cannot read the image: " + error};
    }
    return codecs->readHeaders(bytes, format, limits, frames);
}

ImageResult ImageFile::DecodeFrame(int index, Gfx::Bitmap& out) const {
    if (ImageResult checked = CheckFrame(index); !checked) {
        return checked;
    }
    std::string error;
    const S_ImageModule* codecs = ImageCodecs(error);
    if (codecs == nullptr) {
        return {"Cannot decode frame " + std::to_string(index + 1) + ": " + error};
    }
    return codecs->decodeFrame(bytes, format, index, limits, out);
}

ImageResult ImageFile::DecodeFrameGrey(int index, GreyFrame& out) const {
    if (ImageResult checked = CheckFrame(index); !checked) {
        return checked;
    }
    std::string error;
    const S_ImageModule* codecs = ImageCodecs(error);
    if (codecs == nullptr) {
        return {"Cannot decode frame " + std::to_string(index + 1) + ": " + error};
    }
    // CheckFrame has proved the index in range, so the plain subscript is enough.
    return codecs->decodeFrameGrey(bytes, format, index, frames[static_cast<std::size_t>(index)],
                                   limits, out);
}

ImageResult ImageFile::CheckFrame(int index) const {
    if (index < 0 || index >= FrameCount()) {
        return {"The image has no frame " + std::to_string(index + 1)};
    }
    const ImageFrameInfo& frame = frames[static_cast<std::size_t>(index)];
    // A negative side would turn into a huge unsigned number here and fail the side limit.
    if (!SizeWithin(static_cast<std::uint64_t>(frame.width),
                    static_cast<std::uint64_t>(frame.height), limits)) {
        return {"Frame " + std::to_string(index + 1) + " is larger than the limits allow"};
    }
    return {};
}

} // namespace Vantrel::Platform::Image
