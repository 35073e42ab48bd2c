#pragma once

#include "convert/model/IConversionSource.h"
#include "pdf/reader/C_PDF_Document.h"

#include <filesystem>
#include <memory>

namespace Vantrel::QST {

class C_PDF_Creator;
class C_PDF_Draw;

// A PDF file opened for conversion: the document (given a font table for the glyph sink to
// number fonts in when it has none), the creator that parses each page and keeps its content,
// and the draw. Owns all three. One thread; the reader's exceptions pass through every page
// operation.
class C_PDF_ConversionSource final : public IConversionSource {
  public:
    // Opens the file unattended (no password prompt); throws std::runtime_error when it cannot
    // be opened.
    explicit C_PDF_ConversionSource(const std::filesystem::path& file);
    ~C_PDF_ConversionSource() override;
    C_PDF_ConversionSource(const C_PDF_ConversionSource&) = delete;
    C_PDF_ConversionSource& operator=(const C_PDF_ConversionSource&) = delete;

    [[nodiscard]] C_PDF_Document& Document() override { return document; }
    [[nodiscard]] C_PDF_Creator& Creator() { return *creator; }
    [[nodiscard]] C_PDF_Draw& Draw() { return *draw; }

    [[nodiscard]] S_FixedPosSize_PageContent*
    DrawPageForConversion(std::int32_t pageNumber) override;
    void ReleasePage(std::int32_t pageNumber) override;
    [[nodiscard]] std::unique_ptr<DeviceContext> RenderPage(std::int32_t pageNumber,
                                                            double dpi) override;
    [[nodiscard]] std::unique_ptr<DeviceContext> RenderPageWithoutText(std::int32_t pageNumber,
                                                                       double dpi) override;

  private:
    C_PDF_Document document;
    std::unique_ptr<C_PDF_Creator> creator;
    std::unique_ptr<C_PDF_Draw> draw;
};

} // namespace Vantrel::QST
