#include "tools/qst-probe/OpenConversionSource.h"

#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "platform/image/SniffImageFormat.h"
#include "sources/image/C_BitmapOCR_ConversionSource.h"
#include "sources/xps/C_XPS_ConversionSource.h"

#include <array>
#include <fstream>

namespace Vantrel::Probe {

namespace {

// The file's first bytes, enough for every signature the readers tell apart.
std::array<std::byte, 16> Head(const std::string& path) {
    std::array<std::byte, 16> head{};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head.data()), head.size());
    return head;
}

} // namespace

std::unique_ptr<QST::IConversionSource> OpenConversionSource(const std::string& path,
                                                             const std::string& password) {
    if (QST::IsXpsPackage(path)) {
        return std::make_unique<QST::C_XPS_ConversionSource>(path);
    }
    if (Platform::Image::SniffImageFormat(Head(path)) !=
        Platform::Image::ImageFileFormat::Unknown) {
        return std::make_unique<QST::C_BitmapOCR_ConversionSource>(path);
    }
    // The password's bytes as the reader takes them, one code unit per byte.
    return std::make_unique<QST::C_PDF_ConversionSource>(
        path, std::u16string(password.begin(), password.end()));
}

} // namespace Vantrel::Probe
