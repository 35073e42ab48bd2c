#include "pdf/render/C_PDF_Creator.h"

#include "pdf/reader/C_PDF_ContentPieces.h"
#include "pdf/reader/C_PDF_Document.h"
#include "pdf/reader/S_PDF_ResourceKey.h"
#include "pdf/render/C_PDF_ContentParser.h"
#include "pdf/render/C_PDF_Global_Resources.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Of the first pages, fewer text pages than this share make an image document (OCR offered).
constexpr double kTextPageShare = 0.3;
// The page kinds of pages with text: text alone, and text with pictures or vector drawing (a
// page of text with ruled tables is a text page).
constexpr std::uint8_t kTextPage = 1;
constexpr std::uint8_t kTextWithGraphicsPage = 3;

} // namespace

C_PDF_Creator::C_PDF_Creator(C_PDF_Document& document)
    : C_FixedPosSize_Creator(&document), pdfDocument(document),
      boundGeneration(document.PageTreeGeneration()) {}

S_Minimal_4_Conversion_Page* C_PDF_Creator::GetPage(std::int32_t pageNumber) {
    return GetPdfPage(pageNumber);
}

S_PDF_PageEx* C_PDF_Creator::GetPdfPage(std::int32_t pageNumber) {
    RebindPages();
    S_Minimal_4_Conversion_Page* page = FindOrAppendPage(pageNumber, [&] {
        C_PDF_PageTreeNode_or_Page* object = pdfDocument.GetPageWithResources(pageNumber, 0);
        return object != nullptr ? ParsePage(*object) : nullptr;
    });
    return static_cast<S_PDF_PageEx*>(page);
}

std::unique_ptr<S_Minimal_4_Conversion_Page>
C_PDF_Creator::ParsePage(C_PDF_PageTreeNode_or_Page& page) {
    auto parsed = std::make_unique<S_PDF_PageEx>(&page, &pdfDocument);
    // The contents are parsed as they are decoded, so a stream that inflates to gigabytes is
    // never held whole.
    const std::unique_ptr<C_PDF_ContentPieces> pieces = page.ReadContentPieces(
        pdfDocument.Resolver(), pdfDocument.Limits().maxDecodedBytesPerStream);
    if (pieces->Absent()) {
        return parsed;
    }
    if (pieces->StoredBytes() > kStreamedBytes) {
        parsed->streamed = true;
        return parsed;
    }
    // A batch one longer than what a page keeps tells a page to stream: it is dropped, and the
    // page is read again whenever it is run.
    ReadOperators(page, *pieces, kKeptOperators + 1, [&](std::vector<S_PDF_Operator>& batch) {
        if (batch.size() > kKeptOperators) {
            parsed->streamed = true;
            return false;
        }
        parsed->operators = std::move(batch);
        return true;
    });
    return parsed;
}

void C_PDF_Creator::ReadOperators(C_PDF_PageTreeNode_or_Page& page,
                                  C_PDF_ContentPieces& pieces,
                                  std::size_t batchSize,
                                  const std::function<bool(std::vector<S_PDF_Operator>&)>& sink) {
    auto* caches = dynamic_cast<C_PDF_Global_Resources*>(pdfDocument.Caches());
    C_PDF_ContentParser parser(pdfDocument.Limits(), &pdfDocument.Resolver(), caches,
                               page.Resources(),
                               ObjectPlace('P', page.objectNumber, page.generation));
    parser.Parse([&](std::vector<std::uint8_t>& window) { return pieces.Next(window); }, batchSize,
                 sink);
}

bool C_PDF_Creator::ForEachOperator(const S_PDF_PageEx& page, const OperatorVisitor& each) {
    if (!page.streamed) {
        return std::all_of(page.operators.begin(), page.operators.end(), each);
    }
    C_PDF_PageTreeNode_or_Page* object = pdfDocument.GetPageWithResources(page.pageNumber, 0);
    if (object == nullptr) {
        return true;
    }
    const std::unique_ptr<C_PDF_ContentPieces> pieces = object->ReadContentPieces(
        pdfDocument.Resolver(), pdfDocument.Limits().maxDecodedBytesPerStream);
    bool finished = true;
    ReadOperators(*object, *pieces, kStreamedBatch, [&](std::vector<S_PDF_Operator>& batch) {
        finished = std::all_of(batch.begin(), batch.end(), each);
        return finished;
    });
    return finished;
}

// Page records go with the tree that made them: after a rebuild each parsed page takes the
// record of the same number in the new tree.
void C_PDF_Creator::RebindPages() {
    if (boundGeneration == pdfDocument.PageTreeGeneration()) {
        return;
    }
    boundGeneration = pdfDocument.PageTreeGeneration();
    for (S_Minimal_4_Conversion_Page* page = head.get(); page != nullptr; page = page->next.get()) {
        page->pageContent->page = pdfDocument.GetPage(page->pageNumber, 0);
    }
}

void C_PDF_Creator::SamplePageKinds(const std::function<std::uint8_t(std::int32_t)>& pageKindOf) {
    const std::int32_t sampled = std::min(kSampledPages, pdfDocument.pageCount);
    if (sampled <= 0) {
        return;
    }
    std::int32_t textPages = 0;
    for (std::int32_t number = 1; number <= sampled; ++number) {
        const std::uint8_t kind = pageKindOf(number);
        if (kind == kTextPage || kind == kTextWithGraphicsPage) {
            ++textPages;
        }
    }
    if (static_cast<double>(textPages) / sampled < kTextPageShare) {
        pdfDocument.imageDocument = 1;
    }
}

} // namespace Vantrel::QST
