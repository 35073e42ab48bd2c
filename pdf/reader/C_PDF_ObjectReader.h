#pragma once

#include "pdf/reader/C_PDF_Lexer.h"
#include "pdf/reader/C_PDF_Warnings.h"
#include "pdf/reader/S_PDF_Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Vantrel::QST {

// Reads one indirect object ("N G obj ... endobj", with its stream data) at a byte offset of a
// file, through the document's lexer. The object ends where its syntax ends, so the bytes
// "endobj" inside its strings or comments are part of it (up to limits.maxEndobjInsideObject
// of them); a body that is not well formed past its first "endobj" keeps what came before that
// "endobj", so an unclosed string never swallows the objects after it. A stream's bytes are taken
// by its Length when "endstream" follows them; otherwise the length is repaired by finding
// "endstream" and stopping at the end of line before it, so no keyword bytes enter the data, and a
// warning is recorded. A Length that is missing, negative or past the end of the file never sizes
// anything. Lexer and warnings are borrowed. One thread; throws C_PDF_Exception 2 only from the
// lexer's bounds.
class C_PDF_ObjectReader {
  public:
    // Gives the integer value of an indirect /Length (resolving it may move the lexer; the
    // reader restores its position), or empty when it cannot.
    using LengthResolver = std::function<std::optional<std::int64_t>(const S_PDF_Object&)>;

    C_PDF_ObjectReader(C_PDF_Lexer& lexer, C_PDF_Warnings& warnings);

    // The object whose header starts at `offsetBytes`, with objectNumber and generation from
    // the header; null when no well-formed header is there.
    [[nodiscard]] std::unique_ptr<S_PDF_Object> Read(std::int64_t offsetBytes,
                                                     const LengthResolver& resolveLength);

  private:
    struct BodyRead {
        bool read = false;
        bool wellFormed = false;
        std::int64_t lastByte = -1; // the lexer's position after the body
        int tooDeepDropped = 0;     // values nested past the limit, dropped
    };

    [[nodiscard]] std::int64_t ReadBody(std::unique_ptr<S_PDF_Object>& object,
                                        bool& droppedTooDeep);
    [[nodiscard]] BodyRead ReadBodyBefore(S_PDF_Object& object, std::size_t limit) const;
    [[nodiscard]] std::optional<std::int64_t>
    ReadBodyInWindow(std::unique_ptr<S_PDF_Object>& object, bool& droppedTooDeep);
    [[nodiscard]] bool ObjectEndsAt(std::int64_t lastByte) const;
    void ReadStreamData(S_PDF_Object& object, const LengthResolver& resolveLength);
    [[nodiscard]] std::size_t DataStart() const;
    [[nodiscard]] bool EndstreamFollows(std::size_t at) const;
    [[nodiscard]] std::size_t
    RepairedEnd(std::size_t start, std::optional<std::int64_t> length, std::int32_t objectNumber);

    C_PDF_Lexer& lexer;
    C_PDF_Warnings& warnings;
};

} // namespace Vantrel::QST
