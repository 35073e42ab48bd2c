/*
 * Decides what kind of document a path names, trying content before name. ViewerFileTypeOf looks
 * for a PDF header, then asks ConversionSourceKindOf, and falls back to the extension. A path that
 * is not a regular file, such as a missing one, is judged by its name alone.
 */
#include "app/view/ViewerFileType.h"

#include "sources/document/OpenConversionSource.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <string_view>

namespace Vantrel::QST {

namespace {

bool HasPdfHeader(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 1024> head{};
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer ends the read early, so gcount limits the search to bytes
    // really read; an unreadable file gives 0 and no match.
    const std::string_view text(head.data(), static_cast<std::size_t>(in.gcount()));
    return text.find("%PDF-") != std::string_view::npos;
}

std::optional<ViewerFileType> TypeOfExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (extension == ".pdf") {
        return ViewerFileType::Pdf;
    }
    if (extension == ".xps" || extension == ".oxps") {
        return ViewerFileType::Xps;
    }
    for (const char* image : {".tif", ".tiff", ".jpg", ".jpeg", ".png", ".bmp"}) {
        if (extension == image) {
            return ViewerFileType::Image;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<ViewerFileType> ViewerFileTypeOf(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return TypeOfExtension(file);
    }
    if (HasPdfHeader(file)) {
        return ViewerFileType::Pdf;
    }
    switch (ConversionSourceKindOf(file)) {
    case ConversionSourceKind::Xps:
        return ViewerFileType::Xps;
    case ConversionSourceKind::Image:
        return ViewerFileType::Image;
    // The header test above has already failed, so this answer is not taken as proof and the
    // extension decides.
    case ConversionSourceKind::Pdf:
        break;
    }
    return TypeOfExtension(file);
}

} // namespace Vantrel::QST
