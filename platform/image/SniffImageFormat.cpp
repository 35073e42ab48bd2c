/*
 * Compares the start of a file with a table of known signatures and returns the format of the
 * first entry that matches in full, or Unknown when none does.
 */
#include "platform/image/SniffImageFormat.h"

#include <string_view>

namespace Vantrel::Platform::Image {

namespace {

struct Signature {
    std::string_view bytes;
    ImageFileFormat format;
};

using namespace std::string_view_literals;
// The sv suffix keeps the zero bytes: "MM\0*"sv is 4 bytes long, while a view made from the plain
// literal would stop at the zero and match on "MM" alone.
constexpr Signature kSignatures[] = {
    {"BM"sv, ImageFileFormat::Bmp},
    {"\xFF\xD8\xFF"sv, ImageFileFormat::Jpeg},
    {"\x89PNG\r\n\x1A\n"sv, ImageFileFormat::Png},
    {"GIF87a"sv, ImageFileFormat::Gif},
    {"GIF89a"sv, ImageFileFormat::Gif},
    {"II*\0"sv, ImageFileFormat::Tiff},
    {"MM\0*"sv, ImageFileFormat::Tiff},
    {"II+\0"sv, ImageFileFormat::Tiff}, // BigTIFF
    {"MM\0+"sv, ImageFileFormat::Tiff},
};

bool StartsWith(std::span<const std::byte> head, std::string_view signature) {
    // A head shorter than the signature cannot match, and the loop below relies on this to stay in
    // range.
    if (head.size() < signature.size()) {
        return false;
    }
    for (std::size_t i = 0; i < signature.size(); ++i) {
        if (head[i] != static_cast<std::byte>(signature[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

ImageFileFormat SniffImageFormat(std::span<const std::byte> head) {
    for (const Signature& signature : kSignatures) {
        if (StartsWith(head, signature.bytes)) {
            return signature.format;
        }
    }
    return ImageFileFormat::Unknown;
}

} // namespace Vantrel::Platform::Image
