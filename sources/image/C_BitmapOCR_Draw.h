#pragma once

#include "convert/model/C_FixedPosSize_Draw.h"

namespace Vantrel::QST {

class C_BitmapOCR_Creator;
class C_BitmapOCR_Document;

// The draw of a raster document: draws a page's frame on a device context and, the first time
// a page is drawn, fills its content with one picture item over the whole page (page kind 2: no
// text, no drawing), which OCR may later replace by recognised text. Document, creator and
// selection are borrowed. One thread; a frame that cannot be decoded throws std::runtime_error
// with the decoder's message.
class C_BitmapOCR_Draw final : public C_FixedPosSize_Draw {
  public:
    C_BitmapOCR_Draw(C_BitmapOCR_Document& document,
                     C_BitmapOCR_Creator& creator,
                     C_FixedPosSize_SelectionManager* selection);

    // Draws every selected page (or only `page`) whose content is not filled yet (every one
    // again with `rebuild`) on a capture-only context, so that its content is filled.
    void ExtractSelectedPages(S_Minimal_4_Conversion_Page* page,
                              std::int32_t passThrough,
                              bool rebuild) override;
    // Height and width in drawing units (20 a point), the resolution factor in device pixels
    // per drawing unit; zoom scales the drawn frame. Nothing without a device context or for a
    // page that does not exist.
    void DrawPage(const S_DrawPageParameters& parameters) override;
    // The frame's grey pixels when the page's frame is opaque and the bitmap its size (see
    // C_BitmapOCR_PageTreeNode_or_Page::GreyPixels).
    [[nodiscard]] std::optional<std::vector<std::uint8_t>>
    DrawPageGrey(std::int32_t pageNumber, std::int32_t width, std::int32_t height) override;

  private:
    void FillPictureItem(S_FixedPosSize_PageContent& content,
                         std::int32_t imageWidth,
                         std::int32_t imageHeight);

    C_BitmapOCR_Document& imageDocument;
    C_BitmapOCR_Creator& imageCreator;
};

} // namespace Vantrel::QST
