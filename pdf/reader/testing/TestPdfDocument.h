#pragma once

#include "pdf/reader/C_PDF_Reader.h"
#include "pdf/reader/S_PDF_ResolvedValue.h"
#include "tests/fixtures/PdfBuilder.h"

#include <memory>
#include <stdexcept>
#include <string_view>

// Test support: opens a document made with PdfBuilder (its catalog must be object 1) over the
// reader core and hands out the catalog's entries, so the readers of names, outlines,
// annotations and forms can be tested before a whole document exists. One thread.
namespace Vantrel::Testing {

class TestPdfDocument {
  public:
    explicit TestPdfDocument(PdfBuilder& builder, const QST::S_PDF_Limits& limits = {}) {
        builder.SetTrailer("/Root 1 0 R");
        QST::S_PDF_PasswordOptions passwords;
        reader = QST::C_PDF_Reader::OpenMemory(builder.Build(), passwords, limits);
        if (!reader) {
            throw std::runtime_error("fixture did not open");
        }
        catalog = reader->Resolver().FetchObject(1, 0);
    }

    [[nodiscard]] QST::C_PDF_ObjectResolver& Resolver() { return reader->Resolver(); }
    [[nodiscard]] const QST::S_PDF_Limits& Limits() const { return reader->Limits(); }
    [[nodiscard]] const QST::S_PDF_Object* Catalog(std::string_view key) const {
        return catalog->Lookup(key);
    }
    [[nodiscard]] const std::vector<std::string>& Warnings() const {
        return reader->Warnings().Texts();
    }

  private:
    std::unique_ptr<QST::C_PDF_Reader> reader;
    std::unique_ptr<QST::S_PDF_Object> catalog;
};

} // namespace Vantrel::Testing
