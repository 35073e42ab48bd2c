#pragma once

#include "convert/model/S_FixedPosSize_Glyph.h"
#include "pdf/reader/C_PDF_Document.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::QST {
class C_PDF_Creator;
class C_PDF_Draw;
class S_FixedPosSize_PageContent;
} // namespace Vantrel::QST

namespace Vantrel::Probe {

// A PDF document opened for the probe's text verbs (glyphs, items): the document with a font
// table for the glyph sink to number fonts in, the creator that parses each page and keeps its
// content, and the draw. Pages are drawn as a conversion draws them: on a capture-only context
// (no pixels), zoom 1, 20 drawing units per point and one device pixel per point, so glyphs and
// text items come out in page units (points, y down from the page's top-left corner). Owns all
// three. One thread. The reader's exceptions pass through every operation.
class ProbeTextDocument {
  public:
    // Throws std::runtime_error when the file cannot be opened.
    explicit ProbeTextDocument(const std::string& path);
    ~ProbeTextDocument();
    ProbeTextDocument(const ProbeTextDocument&) = delete;
    ProbeTextDocument& operator=(const ProbeTextDocument&) = delete;

    [[nodiscard]] QST::C_PDF_Document& Document() { return document; }
    [[nodiscard]] QST::C_PDF_Creator& Creator() { return *creator; }
    [[nodiscard]] QST::C_PDF_Draw& Draw() { return *draw; }
    [[nodiscard]] std::int32_t PageCount() const { return document.pageCount; }
    // Whether the page tree holds a readable page of that number.
    [[nodiscard]] bool HasPage(std::int32_t pageNumber) {
        return document.GetPage(pageNumber, 0) != nullptr;
    }

    // The glyph records of a page in drawing order, read before the end of the page turns them
    // into text items. Throws std::runtime_error when the page does not exist.
    [[nodiscard]] std::vector<QST::S_FixedPosSize_Glyph> DrawnGlyphs(std::int32_t pageNumber);

    // Draws a page to the end, which builds its text items (the first drawing of a page only),
    // and gives its content; null when the page's content cannot be read. Throws
    // std::runtime_error when the page does not exist.
    [[nodiscard]] QST::S_FixedPosSize_PageContent* DrawnItems(std::int32_t pageNumber);

    // Frees a drawn page's content and operators (a long document need not keep them all).
    void ReleasePage(std::int32_t pageNumber);

  private:
    QST::C_PDF_Document document;
    std::unique_ptr<QST::C_PDF_Creator> creator;
    std::unique_ptr<QST::C_PDF_Draw> draw;
};

// A page number from the command line (from 1); throws UsageError.
[[nodiscard]] std::int32_t ParsePageNumber(const std::string& text);

} // namespace Vantrel::Probe
