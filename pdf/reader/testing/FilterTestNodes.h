#pragma once

#include "pdf/reader/C_PDF_Lexer.h"
#include "pdf/reader/C_PDF_Mem_Buffer.h"
#include "pdf/reader/S_PDF_Object.h"
#include "tests/fixtures/Bytes.h"

#include <memory>
#include <span>
#include <string_view>

// Test support: stream nodes built from readable dictionary text, as the parser would give
// them. Used only by tests.
namespace Vantrel::Testing {

inline std::unique_ptr<QST::S_PDF_Object> ParseValue(std::string_view text) {
    static const QST::S_PDF_Limits limits;
    const QST::C_PDF_Mem_Buffer source(AsBytes(text));
    QST::C_PDF_Lexer lexer(source, limits);
    auto node = std::make_unique<QST::S_PDF_Object>();
    if (!lexer.ReadObject(*node, true)) {
        return nullptr;
    }
    return node;
}

// A stream node: `dictionary` is the text "<< ... >>", `stored` the stored bytes.
inline std::unique_ptr<QST::S_PDF_Object> StreamNode(std::string_view dictionary,
                                                     std::span<const std::uint8_t> stored) {
    auto node = ParseValue(dictionary);
    if (node == nullptr) {
        return nullptr;
    }
    node->type = QST::PdfType::Stream;
    node->SetPayload(stored);
    return node;
}

inline std::unique_ptr<QST::S_PDF_Object> StreamNode(std::string_view dictionary,
                                                     std::string_view stored) {
    return StreamNode(
        dictionary, std::span(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()));
}

} // namespace Vantrel::Testing
