/*
 * Turns a page number and a resolution into a finished pixel context. The page and the resolution
 * are checked first, then the displayed size in pixels, and only then are pixels allocated and
 * handed to the draw together with a view built for this one call.
 */
#include "pdf/render/draw/RenderPdfPage.h"

#include "convert/model/PageGeometry.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/draw/C_PDF_Draw.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Vantrel::QST {

std::unique_ptr<DeviceContext> RenderPdfPage(C_PDF_Draw& draw,
                                             std::int32_t pageNumber,
                                             double dpi,
                                             PageText text,
                                             const std::function<bool()>& cancel,
                                             bool recordsContent) {
    const C_PDF_PageTreeNode_or_Page* page = draw.pdfDocument.GetPage(pageNumber, 0);
    if (page == nullptr) {
        throw std::runtime_error("page " + std::to_string(pageNumber) + " does not exist");
    }
    // Negated so that NaN, for which `dpi > 0` is false, is refused too.
    if (!(dpi > 0) || dpi > 10000) {
        throw std::runtime_error("resolution out of range");
    }
    const C_PageGeometry geometry = C_PageGeometry::Of(page);
    const double deviceWidth = DevicePixels(geometry.DisplayWidthPt(), dpi);
    const double deviceHeight = DevicePixels(geometry.DisplayHeightPt(), dpi);
    // Compared while still double, because converting a value beyond int's range is undefined.
    if (deviceWidth > DeviceContext::kMaxSide || deviceHeight > DeviceContext::kMaxSide) {
        throw std::runtime_error("page too large at this resolution");
    }
    auto pixels = Platform::Gfx::DeviceContext::CreatePixels(static_cast<int>(deviceWidth),
                                                             static_cast<int>(deviceHeight));
    if (!pixels) {
        throw std::runtime_error("page too large at this resolution");
    }
    auto context = std::make_unique<DeviceContext>(std::move(*pixels));
    // The unit factor cancels between extent and resolutionFactor: at 144 dpi and 72 points per
    // inch, a width of 612 points comes to 612 * 2 = 1224 pixels. `cancel` is passed by address,
    // which holds because the caller's function outlives this call.
    const bool finished = draw.DrawPageOn(
        *context, pageNumber, 0,
        {.glyphResolution = dpi,
         .zoom = 1.0,
         .height = geometry.DisplayHeightPt() * kDrawingUnitsPerPoint,
         .width = geometry.DisplayWidthPt() * kDrawingUnitsPerPoint,
         .resolutionFactor = dpi / kPointsPerInch / kDrawingUnitsPerPoint,
         .modeFlag1 = static_cast<std::uint8_t>(text != PageText::Drawn ? 1 : 0),
         .modeFlag2 = static_cast<std::uint8_t>(text == PageText::LeftWithPictures ? 1 : 0),
         .recordsContent = recordsContent,
         .cancel = &cancel});
    // A stopped drawing's partly painted context is destroyed here, not returned.
    return finished ? std::move(context) : nullptr;
}

} // namespace Vantrel::QST
