/*
 * Draws XPS pages through one routine, DrawPageOn, which conversion, navigation reading and plain
 * drawing share with different targets, resolutions and flags. It fetches the page object for the
 * size, whitens the target, starts a glyph list if the page's content still needs one, and runs a
 * C_XPS_PageRenderer over the page XML. The current page, its content and the glyph list are
 * members of the base class, so one drawing has to end before the next begins.
 */
#include "sources/xps/C_XPS_Draw.h"

#include "convert/model/DeviceContext.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_Minimal_4_Conversion_Page.h"
#include "platform/gfx/Graphics.h"
#include "platform/image/ImageFile.h"
#include "sources/xps/C_XPS_Creator.h"
#include "sources/xps/C_XPS_Document.h"
#include "sources/xps/C_XPS_PageRenderer.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Vantrel::QST {

namespace {

// Page units are 1/96 inch.
constexpr double kUnitsPerInch = 96.0;

// Leaves the draw without a page content when a drawing ends early, so a glyph list a failed
// drawing started is not read as the page's.
class PageScope {
  public:
    explicit PageScope(C_FixedPosSize_Draw& draw) : draw(draw) {}
    ~PageScope() {
        // Reached with finished unset when an exception leaves DrawPageOn. The content itself is
        // not destroyed, since the processed page owns it; only the draw's pointer to it is
        // cleared.
        if (!finished) {
            draw.glyphs.reset();
            draw.pageContent = nullptr;
        }
    }
    PageScope(const PageScope&) = delete;
    PageScope& operator=(const PageScope&) = delete;
    bool finished = false;

  private:
    C_FixedPosSize_Draw& draw;
};

} // namespace

C_XPS_Draw::C_XPS_Draw(C_XPS_Document& document, C_XPS_Creator& creator)
    : C_FixedPosSize_Draw(&document, &creator, nullptr), xpsDocument(document),
      xpsCreator(creator) {}

void C_XPS_Draw::ExtractSelectedPages(S_Minimal_4_Conversion_Page* page,
                                      std::int32_t /*passThrough*/,
                                      bool rebuild) {
    const auto extract = [&](S_Minimal_4_Conversion_Page& one) {
        // Renewal comes ahead of the filled test, which would otherwise skip a page that an
        // earlier drawing has filled.
        if (rebuild) {
            one.RenewPageContent();
        }
        if (one.pageContent->filled != 0) {
            return;
        }
        C_XPS_PageTreeNode_or_Page* object = xpsDocument.GetPage(one.pageNumber, 0);
        if (object == nullptr) {
            return;
        }
        auto context = Platform::Gfx::DeviceContext::CreateCaptureOnly(
            std::max(1, object->width + 1), std::max(1, object->height + 1));
        // At 72 dots per inch the scale is 72 / 96 = 0.75, so a page 816 units wide spans 612
        // pixels and a pixel equals a point.
        DrawPageOn(context, one.pageNumber, 72.0, true);
    };
    if (page != nullptr) {
        extract(*page);
        return;
    }
    // Without a page argument the whole document is walked from page 1. An exception from one page
    // ends the walk, leaving the later pages undone.
    for (std::int32_t n = 1; n <= xpsDocument.pageCount; ++n) {
        if (S_Minimal_4_Conversion_Page* one = xpsCreator.GetPage(n)) {
            extract(*one);
        }
    }
}

S_XPS_PageNavigation C_XPS_Draw::ReadNavigation(std::int32_t pageNumber) {
    S_XPS_PageNavigation navigation;
    const C_XPS_PageTreeNode_or_Page* page = xpsDocument.GetPage(pageNumber, 0);
    if (page == nullptr) {
        return navigation;
    }
    // At 72 dots per inch a device pixel is a point.
    auto context = Platform::Gfx::DeviceContext::CreateCaptureOnly(std::max(1, page->width + 1),
                                                                   std::max(1, page->height + 1));
    // With convert false the creator is not asked for a page and no glyph list is started, so
    // reading links does not fill the page's content.
    DrawPageOn(context, pageNumber, 72.0, false, &navigation);
    return navigation;
}

void C_XPS_Draw::DrawPage(const S_DrawPageParameters& parameters) {
    if (parameters.deviceContext == nullptr) {
        return;
    }
    // A zoom of zero or less counts as 1. With xScale 96 and zoom 1.5 the page is drawn at 144
    // dots per inch.
    const double zoomValue = parameters.zoom > 0 ? parameters.zoom : 1.0;
    DrawPageOn(*parameters.deviceContext, parameters.pageNumber, parameters.xScale * zoomValue,
               parameters.mode == 1);
}

std::optional<C_XPS_PageRenderer::S_Picture> C_XPS_Draw::LoadPicture(const std::string& part) {
    const std::string bytes =
        xpsDocument.Package().ReadPart(part, xpsDocument.Limits().maxEntryBytes);
    Platform::Image::ImageFile file;
    if (!file.OpenBytes(std::as_bytes(std::span(bytes.data(), bytes.size()))) ||
        file.FrameCount() < 1) {
        return std::nullopt;
    }
    C_XPS_PageRenderer::S_Picture picture{Platform::Gfx::Bitmap(1, 1)};
    if (!file.DecodeFrame(0, picture.bitmap)) {
        return std::nullopt;
    }
    const Platform::Image::ImageFrameInfo& frame = file.Frame(0);
    // A resolution of 1 or less is taken as not given; 96 then makes one picture pixel equal one
    // page unit.
    picture.dpiX = frame.dpiX > 1 ? frame.dpiX : 96.0;
    picture.dpiY = frame.dpiY > 1 ? frame.dpiY : 96.0;
    return picture;
}

void C_XPS_Draw::DrawPageOn(Platform::Gfx::DeviceContext& target,
                            std::int32_t pageNumber,
                            double dpi,
                            bool convert,
                            S_XPS_PageNavigation* navigation) {
    C_XPS_PageTreeNode_or_Page* page = xpsDocument.GetPage(pageNumber, 0);
    if (page == nullptr || !(dpi > 0)) {
        return;
    }
    // Placed after the early return, so a call for a missing page leaves the current content and
    // glyph list as they were.
    PageScope scope(*this);
    const double scale = dpi / kUnitsPerInch;
    // Rounded up so that a partly covered last pixel is white too: 101 units at 72 dots per inch
    // are 75.75 pixels, so 76 are cleared.
    target.PatBlt(0, 0, static_cast<int>(std::ceil(page->widthUnits * scale)),
                  static_cast<int>(std::ceil(page->heightUnits * scale)),
                  Platform::Gfx::RasterOp::Whiteness);
    pageObject = page;
    S_Minimal_4_Conversion_Page* processed = convert ? xpsCreator.GetPage(pageNumber) : nullptr;
    pageContent = processed != nullptr ? processed->pageContent.get() : nullptr;
    // Content that is already filled gets no new glyph list, and the renderer below receives a
    // null sink for it.
    const bool collect = pageContent != nullptr && pageContent->filled == 0;
    if (collect) {
        StartGlyphList();
    }
    // The page object keeps the part name and size but not the XML, so the part is parsed anew for
    // each drawing.
    const Platform::Xml::XmlDocument xml =
        xpsDocument.Package().ReadXmlPart(page->partName, "FixedPage");
    Platform::Gfx::Graphics graphics(target);
    C_XPS_PageRenderer renderer(xpsDocument.Package(), xpsDocument.Fonts(), xpsDocument.Limits(),
                                page->partName, graphics, collect ? glyphs.get() : nullptr);
    renderer.SetImageLoader([this](const std::string& part) { return LoadPicture(part); });
    renderer.SetNavigationSink(navigation);
    const auto s = static_cast<float>(scale);
    // The matrix takes page units to device pixels and the last argument is the number of pixels
    // in a point: at 144 dots per inch they are 1.5 and 2.
    renderer.Render(xml.DocumentElement(), Platform::Gfx::Matrix(s, 0, 0, s, 0, 0), dpi / 72.0);
    if (!renderer.SawGlyphs()) {
        xpsDocument.imageDocument = 1;
    }
    if (pageContent != nullptr) {
        BuildTextItems();
    }
    // Has to stay the last step, because anything thrown before it must still make the scope
    // discard the glyph list.
    scope.finished = true;
}

} // namespace Vantrel::QST
