#pragma once

#include "convert/model/C_FixedPosSize_Draw.h"
#include "platform/gfx/DeviceContext.h"
#include "sources/xps/C_XPS_PageRenderer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vantrel::QST {

class C_XPS_Creator;
class C_XPS_Document;

// The XPS member of the draw family: draws one page of its document on a device context (a
// white page, then the page's elements) and, while the page's content is not yet filled and
// the drawing is one for conversion, records its characters and builds its text items.
// Borrows the document and creator. One thread; C_XPS_Exception passes through (the page
// content stays unfilled, so a later drawing may try again).
class C_XPS_Draw final : public C_FixedPosSize_Draw {
  public:
    C_XPS_Draw(C_XPS_Document& document, C_XPS_Creator& creator);

    // Draws `page` (or every page whose content is not filled; every page with `rebuild`)
    // for conversion on a capture-only context.
    void ExtractSelectedPages(S_Minimal_4_Conversion_Page* page,
                              std::int32_t passThrough,
                              bool rebuild) override;
    // Draws at parameters.xScale dots per inch times the zoom; mode 1 fills the content.
    void DrawPage(const S_DrawPageParameters& parameters) override;

    // Draws page `pageNumber` at `dpi` on `target`; with `convert` the page's content is
    // filled (glyph positions in points), with `navigation` its links and named elements are
    // recorded there. Nothing for a page that does not exist.
    void DrawPageOn(Platform::Gfx::DeviceContext& target,
                    std::int32_t pageNumber,
                    double dpi,
                    bool convert,
                    S_XPS_PageNavigation* navigation = nullptr);
    // The links and named elements of page `pageNumber` in page points, read by drawing the
    // page on a capture-only context; empty for a page that does not exist.
    [[nodiscard]] S_XPS_PageNavigation ReadNavigation(std::int32_t pageNumber);

  private:
    // The decoded picture of an image part (PNG, JPEG, TIFF and the other formats the image
    // layer reads), or nullopt when it cannot be decoded; a part that cannot be read throws.
    [[nodiscard]] std::optional<C_XPS_PageRenderer::S_Picture> LoadPicture(const std::string& part);

    C_XPS_Document& xpsDocument;
    C_XPS_Creator& xpsCreator;
};

} // namespace Vantrel::QST
