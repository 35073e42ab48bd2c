#pragma once

#include "pdf/reader/C_PDF_Lexer.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"
#include "pdf/reader/C_PDF_Reader.h"
#include "pdf/render/colour/C_PDF_Function.h"
#include "tests/fixtures/Bytes.h"
#include "tests/fixtures/PdfBuilder.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Vantrel::Testing {

// A small PDF made in memory for the colour tests: objects added through the builder (the
// catalog and page tree come first, as objects 1 and 2), then opened with the reader so that
// references, streams and filters behave as in a real file. Direct values are parsed from
// text with the reader's lexer. One thread.
class ColourTestDocument {
  public:
    ColourTestDocument() {
        builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
        builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
        builder.SetTrailer("/Root 1 0 R");
    }

    PdfBuilder& Builder() { return builder; }

    // Opens the built file; call after the last object is added.
    QST::C_PDF_ObjectResolver& Open() {
        QST::S_PDF_PasswordOptions passwords;
        reader = QST::C_PDF_Reader::OpenMemory(builder.Build(), passwords, readerLimits);
        if (!reader) {
            throw std::runtime_error("fixture did not open");
        }
        return reader->Resolver();
    }

    [[nodiscard]] std::unique_ptr<QST::S_PDF_Object> Fetch(int number) {
        return reader->Resolver().FetchObject(number, 0);
    }

    // One direct value from text, references allowed ("[/Indexed /DeviceRGB 1 <FF0000>]").
    [[nodiscard]] std::unique_ptr<QST::S_PDF_Object> Parse(std::string_view text) const {
        const QST::C_PDF_Mem_Buffer buffer(AsBytes(text));
        QST::C_PDF_Lexer lexer(buffer, readerLimits);
        auto node = std::make_unique<QST::S_PDF_Object>();
        if (!lexer.ReadObject(*node, true)) {
            throw std::runtime_error("fixture value did not parse");
        }
        return node;
    }

    [[nodiscard]] QST::S_PDF_FunctionContext Context() {
        return QST::S_PDF_FunctionContext{reader->Resolver(), readerLimits, limits};
    }

    QST::S_PDF_Limits readerLimits;
    QST::S_PDF_ColourLimits limits;

  private:
    PdfBuilder builder;
    std::unique_ptr<QST::C_PDF_Reader> reader;
};

} // namespace Vantrel::Testing
