#pragma once

#include "pdf/reader/DecodeFlate.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Object;

// The decoded bytes of a page's Contents (one stream, or an array of streams joined by a single
// space; a part that cannot be decoded stands as a space), a piece at a time. A stream inflated
// by Flate alone is inflated as it is read, so a stream that inflates to gigabytes of nothing
// is never held whole; a stream without filters is handed on from its data a piece at a time;
// other streams are decoded whole, as their filters need. All parts
// together stop at `maxBytes`, with a warning. The value and the resolver are borrowed. One
// thread.
class C_PDF_ContentPieces {
  public:
    // A piece is at most this long.
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

    C_PDF_ContentPieces(const S_PDF_Object* contentsValue,
                        C_PDF_ObjectResolver& resolver,
                        std::int64_t maxBytes);
    ~C_PDF_ContentPieces();
    C_PDF_ContentPieces(const C_PDF_ContentPieces&) = delete;
    C_PDF_ContentPieces& operator=(const C_PDF_ContentPieces&) = delete;

    // Appends the next piece to `out`; false (nothing appended) when the contents have ended.
    bool Next(std::vector<std::uint8_t>& out);
    // No part at all (no Contents, or one that names no stream).
    [[nodiscard]] bool Absent() const { return parts.empty(); }
    // The bytes the parts' streams hold in the file, before decoding.
    [[nodiscard]] std::size_t StoredBytes() const;

  private:
    [[nodiscard]] bool StartPart(std::vector<std::uint8_t>& out);
    // Appends what room is left of `bytes`; false when the limit cut them.
    bool Take(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes);

    C_PDF_ObjectResolver& resolver;
    std::int64_t maxBytes;
    std::int64_t given = 0;
    bool cut = false;
    std::vector<std::unique_ptr<S_PDF_Object>> parts;
    std::size_t nextPart = 0;
    std::optional<C_FlateInflater> inflater; // the part being inflated
    std::span<const std::uint8_t> plain;     // the rest of the unfiltered part being read
    std::vector<std::uint8_t> scratch;
};

} // namespace Vantrel::QST
