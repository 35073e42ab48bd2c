#pragma once

#include "convert/model/C_FixedPosSize_Creator.h"
#include "pdf/render/S_PDF_PageEx.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Vantrel::QST {

class C_PDF_ContentPieces;
class C_PDF_Document;
class C_PDF_PageTreeNode_or_Page;

// The creator of a PDF document: parses each page's content stream once, when the page is first
// asked for, and keeps the parsed pages in its chain until they are released. A page that
// cannot be read gives null and is not kept (the caller skips it). After the document rebuilt
// its page tree, the parsed pages are bound to the new page records. The document is borrowed.
// One thread; throws only bad_alloc.
class C_PDF_Creator : public C_FixedPosSize_Creator {
  public:
    explicit C_PDF_Creator(C_PDF_Document& document);

    // The parsed page of number n (from 1), parsed now on first request; null when the document
    // has no such page or it cannot be read.
    [[nodiscard]] S_Minimal_4_Conversion_Page* GetPage(std::int32_t pageNumber) override;
    [[nodiscard]] S_PDF_PageEx* GetPdfPage(std::int32_t pageNumber);

    // A page whose content streams hold more than kStreamedBytes in the file, or that parses to
    // more operators than kKeptOperators, is streamed (S_PDF_PageEx::streamed); a streamed page
    // is read in batches of kStreamedBatch.
    static constexpr std::size_t kStreamedBytes = std::size_t{1} << 20;
    static constexpr std::size_t kKeptOperators = std::size_t{1} << 17;
    static constexpr std::size_t kStreamedBatch = std::size_t{1} << 14;
    // Runs `each` on the page's operators in stream order until it returns false (then false).
    // A streamed page's content is read again for it.
    using OperatorVisitor = std::function<bool(const S_PDF_Operator&)>;
    bool ForEachOperator(const S_PDF_PageEx& page, const OperatorVisitor& each);

    // The first pages that SamplePageKinds looks at.
    static constexpr std::int32_t kSampledPages = 10;

    // Marks the document as an image document when fewer than 30 % of its first ten pages hold
    // text (pageKind 1, text, or 3, text with graphics). `pageKindOf` (page number from 1) gives
    // a page's kind as its drawing for conversion decided it, so the caller draws a page that
    // was not drawn yet (a parsed page that was never drawn has kind 0 and would count as a page
    // without text); 0 for a page that cannot be read. A document without pages is left alone.
    void SamplePageKinds(const std::function<std::uint8_t(std::int32_t)>& pageKindOf);

  private:
    [[nodiscard]] std::unique_ptr<S_Minimal_4_Conversion_Page>
    ParsePage(C_PDF_PageTreeNode_or_Page& page);
    // Reads the page's content (its pieces) and hands its operators to `sink` in batches of
    // `batchSize`.
    void ReadOperators(C_PDF_PageTreeNode_or_Page& page,
                       C_PDF_ContentPieces& pieces,
                       std::size_t batchSize,
                       const std::function<bool(std::vector<S_PDF_Operator>&)>& sink);
    void RebindPages();

    C_PDF_Document& pdfDocument;
    std::uint32_t boundGeneration = 0;
};

} // namespace Vantrel::QST
