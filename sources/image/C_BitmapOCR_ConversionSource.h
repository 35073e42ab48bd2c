#pragma once

#include "convert/model/IConversionSource.h"
#include "sources/image/C_BitmapOCR_Creator.h"
#include "sources/image/C_BitmapOCR_Document.h"
#include "sources/image/C_BitmapOCR_Draw.h"

#include <filesystem>
#include <memory>

namespace Vantrel::QST {

// A raster image file (TIFF, JPEG, PNG, BMP, GIF) opened for conversion: the document, its
// creator and draw, and a font table for the text OCR may put on its pages. Owns all of them.
// One thread.
class C_BitmapOCR_ConversionSource final : public IConversionSource {
  public:
    // Throws std::runtime_error with the reason when the file cannot be read as an image.
    explicit C_BitmapOCR_ConversionSource(const std::filesystem::path& file);
    ~C_BitmapOCR_ConversionSource() override;
    C_BitmapOCR_ConversionSource(const C_BitmapOCR_ConversionSource&) = delete;
    C_BitmapOCR_ConversionSource& operator=(const C_BitmapOCR_ConversionSource&) = delete;

    [[nodiscard]] C_BitmapOCR_Document& Document() override { return document; }
    [[nodiscard]] C_BitmapOCR_Draw& Draw() { return draw; }

    // Null for a page that does not exist; a frame that cannot be decoded throws only when
    // drawn on pixels, so a conversion reads it as a picture page.
    [[nodiscard]] S_FixedPosSize_PageContent*
    DrawPageForConversion(std::int32_t pageNumber) override;
    void ReleasePage(std::int32_t pageNumber) override;
    // Throws std::runtime_error for a page that does not exist, a page of no size and a frame
    // that cannot be decoded.
    [[nodiscard]] std::unique_ptr<DeviceContext> RenderPage(std::int32_t pageNumber,
                                                            double dpi) override;

  private:
    C_BitmapOCR_Document document;
    C_BitmapOCR_Creator creator{&document};
    C_BitmapOCR_Draw draw{document, creator, nullptr};
};

} // namespace Vantrel::QST
