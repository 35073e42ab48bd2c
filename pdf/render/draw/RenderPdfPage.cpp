#include "pdf/render/draw/RenderPdfPage.h"

#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/draw/C_PDF_Draw.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace Vantrel::QST {

namespace {

constexpr double kDrawingUnitsPerPoint = 20.0;

// A drawing for viewing sets the draw's glyph resolution, zoom and mode flags to its own; a
// later conversion drawing takes the draw's values as they stand (a page drawn without its text
// would leave the next page's text out), so they are put back afterwards.
class ViewScaleGuard {
  public:
    explicit ViewScaleGuard(C_PDF_Draw& draw)
        : draw(draw), xScale(draw.xScale),
          zoom(draw.zoom), modeFlags{draw.modeFlag1, draw.modeFlag2, draw.modeFlag3} {}
    ~ViewScaleGuard() {
        draw.xScale = xScale;
        draw.zoom = zoom;
        draw.modeFlag1 = modeFlags[0];
        draw.modeFlag2 = modeFlags[1];
        draw.modeFlag3 = modeFlags[2];
    }
    ViewScaleGuard(const ViewScaleGuard&) = delete;
    ViewScaleGuard& operator=(const ViewScaleGuard&) = delete;

  private:
    C_PDF_Draw& draw;
    double xScale;
    double zoom;
    std::array<std::uint8_t, 3> modeFlags;
};

} // namespace

std::unique_ptr<DeviceContext>
RenderPdfPage(C_PDF_Draw& draw, std::int32_t pageNumber, double dpi, PageText text) {
    const C_PDF_PageTreeNode_or_Page* page = draw.pdfDocument.GetPage(pageNumber, 0);
    if (page == nullptr) {
        throw std::runtime_error("page " + std::to_string(pageNumber) + " does not exist");
    }
    if (!(dpi > 0) || dpi > 10000) {
        throw std::runtime_error("resolution out of range");
    }
    double heightPt = page->height;
    double widthPt = page->width;
    const std::int32_t rotation = ((page->rotation % 360) + 360) % 360;
    if (rotation == 90 || rotation == 270) {
        std::swap(heightPt, widthPt);
    }
    // A tiny slack keeps an exact product (612 pt at 150 dpi) from rounding up a pixel.
    const double deviceWidth = std::ceil(widthPt * dpi / 72.0 - 1e-6);
    const double deviceHeight = std::ceil(heightPt * dpi / 72.0 - 1e-6);
    if (deviceWidth > DeviceContext::kMaxSide || deviceHeight > DeviceContext::kMaxSide) {
        throw std::runtime_error("page too large at this resolution");
    }
    auto pixels = Platform::Gfx::DeviceContext::CreatePixels(static_cast<int>(deviceWidth),
                                                             static_cast<int>(deviceHeight));
    if (!pixels) {
        throw std::runtime_error("page too large at this resolution");
    }
    auto context = std::make_unique<DeviceContext>(std::move(*pixels));
    const double resolutionFactor = dpi / 72.0 / kDrawingUnitsPerPoint;
    const ViewScaleGuard scaleGuard(draw);
    draw.DrawPage({.pageNumber = pageNumber,
                   .mode = 0,
                   .deviceContext = context.get(),
                   .xScale = dpi,
                   .zoom = 1.0,
                   .height = heightPt * kDrawingUnitsPerPoint,
                   .width = widthPt * kDrawingUnitsPerPoint,
                   .resolutionFactor = resolutionFactor,
                   .modeFlag1 = static_cast<std::uint8_t>(text == PageText::Left ? 1 : 0)});
    return context;
}

} // namespace Vantrel::QST
