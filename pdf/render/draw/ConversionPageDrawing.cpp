#include "pdf/render/draw/ConversionPageDrawing.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/S_PDF_PageEx.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "platform/gfx/DeviceContext.h"

#include <algorithm>
#include <utility>

namespace Vantrel::QST {

namespace {

constexpr double kDrawingUnitsPerPoint = 20.0;
// Mode 1 is the drawing of a page extracted for conversion.
constexpr std::uint8_t kConversionMode = 1;

} // namespace

S_FixedPosSize_PageContent* DrawPageForConversion(C_PDF_Draw& draw,
                                                  C_PDF_Creator& creator,
                                                  C_PDF_Document& document,
                                                  std::int32_t pageNumber) {
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page = document.GetPage(pageNumber, 0);
    if (page == nullptr) {
        return nullptr;
    }
    const S_PageExtent extent = PageExtentOf(page);
    // A capture-only context holds no pixels; only its coordinate range needs a bound.
    const auto side = [](double points) {
        return static_cast<int>(std::clamp(points + 1.0, 1.0, 1.0e9));
    };
    auto context = Platform::Gfx::DeviceContext::CreateCaptureOnly(side(extent.widthPt),
                                                                   side(extent.heightPt));
    draw.DrawPageOn(context, pageNumber, kConversionMode, 72.0, 1.0,
                    extent.heightPt * kDrawingUnitsPerPoint, extent.widthPt * kDrawingUnitsPerPoint,
                    1.0 / kDrawingUnitsPerPoint);
    S_PDF_PageEx* parsed = creator.GetPdfPage(pageNumber);
    return parsed != nullptr ? parsed->pageContent.get() : nullptr;
}

} // namespace Vantrel::QST
