/*
 * Chooses a reader by a file's content and opens the file with it. ConversionSourceKindOf tries
 * the XPS test first, then the image signatures, and gives PDF when neither matches, without
 * looking for a PDF signature. OpenConversionSource builds the source for that kind, and a failure
 * to open comes from the source's own constructor.
 */
#include "sources/document/OpenConversionSource.h"

#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "platform/image/SniffImageFormat.h"
#include "sources/image/C_BitmapOCR_ConversionSource.h"
#include "sources/xps/C_XPS_ConversionSource.h"

#include <array>
#include <cstddef>
#include <fstream>

namespace Vantrel::QST {

namespace {

// The file's first bytes, enough for every signature the readers tell apart.
std::array<std::byte, 16> Head(const std::filesystem::path& file) {
    // Zero-filled first, so a file that is shorter than 16 bytes or cannot be opened leaves zeros
    // in the unread part and not indeterminate bytes.
    std::array<std::byte, 16> head{};
    std::ifstream(file, std::ios::binary)
        .read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    return head;
}

} // namespace

ConversionSourceKind ConversionSourceKindOf(const std::filesystem::path& file) {
    if (IsXpsPackage(file)) {
        return ConversionSourceKind::Xps;
    }
    if (Platform::Image::SniffImageFormat(Head(file)) !=
        Platform::Image::ImageFileFormat::Unknown) {
        return ConversionSourceKind::Image;
    }
    return ConversionSourceKind::Pdf;
}

std::unique_ptr<IConversionSource>
OpenConversionSource(const std::filesystem::path& file,
                     const S_ConversionSourceSettings& settings) {
    switch (ConversionSourceKindOf(file)) {
    case ConversionSourceKind::Xps:
        return std::make_unique<C_XPS_ConversionSource>(file);
    case ConversionSourceKind::Image:
        return std::make_unique<C_BitmapOCR_ConversionSource>(file);
    case ConversionSourceKind::Pdf:
        // PDF leaves the switch for the return at the end, so the function has a result after the
        // switch as well.
        break;
    }
    // The password's bytes as the reader takes them, one code unit per byte.
    return std::make_unique<C_PDF_ConversionSource>(
        file, C_PDF_ConversionSource::S_OpenSettings{
                  settings.passwordPrompt, settings.lazyPageTree,
                  std::u16string(settings.password.begin(), settings.password.end())});
}

} // namespace Vantrel::QST
