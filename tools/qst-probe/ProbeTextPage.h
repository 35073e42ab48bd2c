#pragma once

#include "convert/model/IConversionSource.h"
#include "convert/model/S_FixedPosSize_Glyph.h"
#include "sources/document/C_Document.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::QST {
class C_FixedPosSize_Document;
class S_FixedPosSize_PageContent;
} // namespace Vantrel::QST

namespace Vantrel::Probe {

// A document opened for the probe's text verbs (glyphs, items, layout, text, convert), whatever
// its file kind: the engine's document object, which picks the source by the file's content.
// Pages are drawn as a conversion draws them (a capture-only context, page units: points, y down
// from the page's top-left corner). One thread; the source's exceptions pass through.
class ProbeTextDocument {
  public:
    // Throws std::runtime_error when the file cannot be opened (`password` opens a protected
    // PDF file).
    explicit ProbeTextDocument(const std::string& path, const std::string& password = {});
    ~ProbeTextDocument();
    ProbeTextDocument(const ProbeTextDocument&) = delete;
    ProbeTextDocument& operator=(const ProbeTextDocument&) = delete;

    [[nodiscard]] QST::C_Document& Opened() { return *document; }
    [[nodiscard]] QST::IConversionSource& Source() { return document->Source(); }
    [[nodiscard]] QST::C_FixedPosSize_Document& Document() { return Source().Document(); }
    [[nodiscard]] std::int32_t PageCount() { return Source().PageCount(); }
    [[nodiscard]] bool HasPage(std::int32_t pageNumber) { return Source().HasPage(pageNumber); }

    // The glyph records of a page in drawing order, read before the end of the page turns them
    // into text items. Throws std::runtime_error when the page does not exist or the document
    // is not a PDF file.
    [[nodiscard]] std::vector<QST::S_FixedPosSize_Glyph> DrawnGlyphs(std::int32_t pageNumber);

    // Draws a page to the end, which builds its text items (the first drawing of a page only),
    // and gives its content; null when the page's content cannot be read. Throws
    // std::runtime_error when the page does not exist.
    [[nodiscard]] QST::S_FixedPosSize_PageContent* DrawnItems(std::int32_t pageNumber);

    // Draws a page as DrawnItems does; a page that the OCR decision picks (ShouldRunOcr: by
    // default a page of pictures alone in a document of such pages) is then read by the
    // installed OCR hook with the whole page selected, and its items are the recognised words.
    // Without a hook the drawn items stay.
    [[nodiscard]] QST::S_FixedPosSize_PageContent* RecognisedItems(std::int32_t pageNumber);

    // Hands `use` the page's content as RecognisedItems makes it (null when the page's content
    // cannot be read), freed or kept after `use` as the source decides: a PDF page with text
    // that OCR would not replace is drawn for its text alone, which keeps nothing of it; any
    // other page is drawn as RecognisedItems draws it. Throws std::runtime_error when the page
    // does not exist.
    void ReadItems(std::int32_t pageNumber,
                   const std::function<void(QST::S_FixedPosSize_PageContent*)>& use);

    // Frees a drawn page's content (a long document need not keep them all).
    void ReleasePage(std::int32_t pageNumber) { Source().ReleasePage(pageNumber); }

  private:
    std::unique_ptr<QST::C_Document> document;
};

// Options that open a document with the password given on the command line (tried once: a
// wrong one fails the open) or none.
[[nodiscard]] QST::S_DocumentOpenOptions OpenOptionsWithPassword(const std::string& password,
                                                                 bool lazyPageTree);

// A page number from the command line (from 1); throws UsageError.
[[nodiscard]] std::int32_t ParsePageNumber(const std::string& text);

} // namespace Vantrel::Probe
