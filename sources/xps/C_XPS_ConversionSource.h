#pragma once

#include "convert/model/IConversionSource.h"
#include "sources/xps/C_XPS_Creator.h"
#include "sources/xps/C_XPS_Document.h"
#include "sources/xps/C_XPS_Draw.h"

#include <filesystem>
#include <memory>
#include <span>

namespace Vantrel::QST {

// An XPS or OpenXPS package opened for conversion: the document (unpacked into its own work
// folder, removed with the source, and given a font table for the glyph sink), its creator and
// its draw. Owns all three. One thread; a page that cannot be drawn throws
// std::runtime_error (a C_XPS_Exception) with the reason, and only that call fails.
class C_XPS_ConversionSource final : public IConversionSource {
  public:
    // Opens the package; throws std::runtime_error with the document's message when it
    // cannot be opened.
    explicit C_XPS_ConversionSource(
        const std::filesystem::path& file,
        S_XPS_Limits limits = {},
        std::filesystem::path workRoot = C_XPS_WorkFolder::DefaultRoot());
    ~C_XPS_ConversionSource() override;
    C_XPS_ConversionSource(const C_XPS_ConversionSource&) = delete;
    C_XPS_ConversionSource& operator=(const C_XPS_ConversionSource&) = delete;

    [[nodiscard]] C_XPS_Document& Document() override { return *document; }
    [[nodiscard]] C_XPS_Draw& Draw() { return *draw; }
    [[nodiscard]] S_FixedPosSize_PageContent*
    DrawPageForConversion(std::int32_t pageNumber) override;
    void ReleasePage(std::int32_t pageNumber) override;
    [[nodiscard]] std::unique_ptr<DeviceContext> RenderPage(std::int32_t pageNumber,
                                                            double dpi) override;

  private:
    std::unique_ptr<C_XPS_Document> document;
    std::unique_ptr<C_XPS_Creator> creator;
    std::unique_ptr<C_XPS_Draw> draw;
};

// Whether the bytes at the start of a file open a ZIP archive (what an XPS package is); the
// full test needs the archive's FixedDocumentSequence, see IsXpsPackage.
[[nodiscard]] bool LooksLikeZip(std::span<const std::uint8_t> head);
// Whether the file is a ZIP package holding a FixedDocumentSequence (by content, not name).
[[nodiscard]] bool IsXpsPackage(const std::filesystem::path& file);

} // namespace Vantrel::QST
