#pragma once

#include "pdf/reader/C_PDF_Document.h"
#include "tests/fixtures/PdfBuilder.h"

#include <memory>
#include <string>

// Small page trees for the document and page-tree tests. One thread.
namespace Vantrel::Testing {

// The document opened from the builder's bytes, with a full or lazy page tree.
inline std::unique_ptr<QST::C_PDF_Document> OpenBuilt(const PdfBuilder& pdf, bool full = true) {
    auto document = std::make_unique<QST::C_PDF_Document>();
    document->OpenMemory(pdf.Build(), u"", full);
    return document;
}

// Root (object 2) with `kids` as its Kids and Count `count`; then `pages` pages as objects 3,
// 4, ..., page i (from 0) being 100 + i points wide.
inline PdfBuilder FlatPages(const std::string& kids, int count, int pages) {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) +
                  " /MediaBox [0 0 100 100] >>");
    for (int i = 0; i < pages; ++i) {
        pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(100 + i) +
                      " 100] >>");
    }
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

} // namespace Vantrel::Testing
