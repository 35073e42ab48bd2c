/*
 * Opens an image file and draws its pages in two ways through one draw object. For conversion a
 * page is drawn on a capture-only context and the result is fetched from the creator, which keeps
 * it until ReleasePage. For rendering it is drawn on white pixels at the wanted resolution, and
 * the caller owns the context. A missing page gives null in the first way and an exception in the
 * second.
 */
#include "sources/image/C_BitmapOCR_ConversionSource.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/DeviceContext.h"
#include "convert/model/PageGeometry.h"
#include "pdf/render/fonts/S_FixedPosSize_FontTable.h"

#include <cmath>
#include <stdexcept>

namespace Vantrel::QST {

C_BitmapOCR_ConversionSource::C_BitmapOCR_ConversionSource(const std::filesystem::path& file) {
    if (!document.Open(file, u"", 0)) {
        throw std::runtime_error("cannot open " + file.string() + ": " + document.OpenError());
    }
    // Set after the open succeeded; when it fails, the exception leaves the constructor before a
    // table is made.
    document.fontTable = std::make_unique<S_FixedPosSize_FontTable>();
}

C_BitmapOCR_ConversionSource::~C_BitmapOCR_ConversionSource() = default;

S_FixedPosSize_PageContent*
C_BitmapOCR_ConversionSource::DrawPageForConversion(std::int32_t pageNumber) {
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page = document.GetPage(pageNumber, 0);
    if (page == nullptr) {
        return nullptr;
    }
    // A very small image can have a page of 0 points, and the lower bound of 1 still gives it a
    // context, so it can be converted although RenderPage refuses it.
    DeviceContext capture(Platform::Gfx::DeviceContext::CreateCaptureOnly(
        std::max(page->width, 1), std::max(page->height, 1)));
    // The factor undoes kDrawingUnitsPerPoint, so one point becomes one device unit: a page 12
    // points wide is drawn 12 units wide.
    draw.DrawPage({.pageNumber = pageNumber,
                   .mode = 1,
                   .deviceContext = &capture,
                   .xScale = 72.0,
                   .height = page->height * kDrawingUnitsPerPoint,
                   .width = page->width * kDrawingUnitsPerPoint,
                   .resolutionFactor = 1.0 / kDrawingUnitsPerPoint});
    // The pointer is borrowed from the creator's page, so the caller must not delete it or use it
    // after ReleasePage.
    S_Minimal_4_Conversion_Page* processed = creator.GetPage(pageNumber);
    return processed != nullptr ? processed->pageContent.get() : nullptr;
}

void C_BitmapOCR_ConversionSource::ReleasePage(std::int32_t pageNumber) {
    creator.ReleasePage(pageNumber);
}

std::unique_ptr<DeviceContext> C_BitmapOCR_ConversionSource::RenderPage(std::int32_t pageNumber,
                                                                        double dpi) {
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page = document.GetPage(pageNumber, 0);
    if (page == nullptr) {
        throw std::runtime_error("page " + std::to_string(pageNumber) + " does not exist");
    }
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false.
    if (!(dpi > 0) || dpi > 10000) {
        throw std::runtime_error("resolution out of range");
    }
    // Refused before anything is divided by a side.
    if (page->width <= 0 || page->height <= 0) {
        throw std::runtime_error("page " + std::to_string(pageNumber) + " has no size");
    }
    const double deviceWidth = DevicePixels(page->width, dpi);
    const double deviceHeight = DevicePixels(page->height, dpi);
    // Compared while still double, because converting a value outside int's range is undefined.
    if (deviceWidth > DeviceContext::kMaxSide || deviceHeight > DeviceContext::kMaxSide) {
        throw std::runtime_error("page too large at this resolution");
    }
    auto pixels = Platform::Gfx::DeviceContext::CreatePixels(static_cast<int>(deviceWidth),
                                                             static_cast<int>(deviceHeight));
    // Sides within the limit can still fail here, when the pixels themselves cannot be created.
    if (!pixels) {
        throw std::runtime_error("page too large at this resolution");
    }
    auto context = std::make_unique<DeviceContext>(std::move(*pixels));
    // Whitened before drawing, so parts that the page's picture does not cover come out white.
    context->PatBlt(0, 0, context->Width(), context->Height(), Platform::Gfx::RasterOp::Whiteness);
    // Turns drawing units into pixels. At 300 dpi a page 12 points wide gives 12 * 300 / 72 = 50
    // pixels, as kDrawingUnitsPerPoint cancels out against the width passed below.
    const double resolutionFactor = dpi / kPointsPerInch / kDrawingUnitsPerPoint;
    draw.DrawPage({.pageNumber = pageNumber,
                   .mode = 0,
                   .deviceContext = context.get(),
                   .xScale = dpi,
                   .height = page->height * kDrawingUnitsPerPoint,
                   .width = page->width * kDrawingUnitsPerPoint,
                   .resolutionFactor = resolutionFactor});
    return context;
}

} // namespace Vantrel::QST
