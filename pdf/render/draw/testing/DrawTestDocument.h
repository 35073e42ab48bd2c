#pragma once

#include "pdf/reader/C_PDF_Document.h"
#include "pdf/render/C_PDF_ContentParser.h"
#include "pdf/render/C_PDF_Creator.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "tests/fixtures/PdfBuilder.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Test support: a document made with PdfBuilder opened in memory with the renderer's caches,
// with its creator and draw object. One thread.
namespace Vantrel::Testing {

class DrawTestDocument {
  public:
    explicit DrawTestDocument(const PdfBuilder& builder)
        : document(QST::C_PDF_Global_Resources::Factory()) {
        document.OpenMemory(builder.Build(), u"", true);
        creator = std::make_unique<QST::C_PDF_Creator>(document);
        draw = std::make_unique<QST::C_PDF_Draw>(document, *creator, nullptr);
    }

    // A one-page document: catalog 1, pages 2, page 3 with the box and extra page entries,
    // content 4; `more` adds objects from number 5 on.
    static PdfBuilder OnePage(std::string_view content,
                              std::string_view pageEntries = "/MediaBox [0 0 100 100]",
                              const std::vector<std::string>& more = {}) {
        PdfBuilder pdf;
        pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.AddObject("<< /Type /Page /Parent 2 0 R " + std::string(pageEntries) +
                      " /Contents 4 0 R >>");
        pdf.AddStream("", content);
        for (const auto& body : more) {
            pdf.AddObject(body);
        }
        pdf.SetTrailer("/Root 1 0 R");
        return pdf;
    }

    // Operators of a content snippet, parsed without resources.
    [[nodiscard]] std::vector<QST::S_PDF_Operator> Parse(std::string_view content) const {
        QST::C_PDF_ContentParser parser(document.Limits(), nullptr, nullptr, nullptr, "T");
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
        return parser.Parse({bytes, content.size()});
    }

    QST::C_PDF_Document document;
    std::unique_ptr<QST::C_PDF_Creator> creator;
    std::unique_ptr<QST::C_PDF_Draw> draw;
};

} // namespace Vantrel::Testing
