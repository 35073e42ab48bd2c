#include "pdf/render/draw/C_PDF_ConversionSource.h"

#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/draw/ConversionPageDrawing.h"
#include "pdf/render/draw/RenderPdfPage.h"
#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"

#include <stdexcept>

namespace Vantrel::QST {

C_PDF_ConversionSource::C_PDF_ConversionSource(const std::filesystem::path& file)
    : document(C_PDF_Global_Resources::Factory()) {
    if (!document.Open(file, u"", 1)) {
        throw std::runtime_error("cannot open " + file.string());
    }
    if (!document.fontTable) {
        document.fontTable = std::make_unique<S_FixedPosSize_FontTable>();
    }
    creator = std::make_unique<C_PDF_Creator>(document);
    draw = std::make_unique<C_PDF_Draw>(document, *creator, nullptr);
}

C_PDF_ConversionSource::~C_PDF_ConversionSource() = default;

S_FixedPosSize_PageContent* C_PDF_ConversionSource::DrawPageForConversion(std::int32_t pageNumber) {
    return QST::DrawPageForConversion(*draw, *creator, document, pageNumber);
}

void C_PDF_ConversionSource::ReleasePage(std::int32_t pageNumber) {
    creator->ReleasePage(pageNumber);
}

std::unique_ptr<DeviceContext> C_PDF_ConversionSource::RenderPage(std::int32_t pageNumber,
                                                                  double dpi) {
    return RenderPdfPage(*draw, pageNumber, dpi);
}

std::unique_ptr<DeviceContext>
C_PDF_ConversionSource::RenderPageWithoutText(std::int32_t pageNumber, double dpi) {
    return RenderPdfPage(*draw, pageNumber, dpi, PageText::Left);
}

} // namespace Vantrel::QST
