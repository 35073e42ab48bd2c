#pragma once

#include "pdf/reader/C_PDF_Lex_Source.h"

namespace Vantrel::QST {

// A source over bytes in memory (decoded object streams, content streams, CMaps). The bytes are
// borrowed and must outlive the buffer. Immutable.
class C_PDF_Mem_Buffer final : public C_PDF_Lex_Source {
  public:
    explicit C_PDF_Mem_Buffer(std::span<const std::uint8_t> bytes) : bytes(bytes) {}
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const override { return bytes; }

  private:
    std::span<const std::uint8_t> bytes;
};

} // namespace Vantrel::QST
