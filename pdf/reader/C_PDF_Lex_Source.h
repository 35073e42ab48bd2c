#pragma once

#include <cstdint>
#include <span>

namespace Vantrel::QST {

// A block of bytes the lexer reads: a whole file or a block in memory. Sources expose their
// bytes as one contiguous span so the lexer and the scans never pay a call per byte.
// Immutable after construction; may be read from several threads.
class C_PDF_Lex_Source {
  public:
    virtual ~C_PDF_Lex_Source() = default;

    // All bytes; empty when the source could not be opened.
    [[nodiscard]] virtual std::span<const std::uint8_t> Bytes() const = 0;

    // Total length in bytes, -1 when the source could not be opened.
    [[nodiscard]] virtual std::int64_t Length() const {
        return static_cast<std::int64_t>(Bytes().size());
    }

    // Stores the byte at `position` and gives true; false (out unchanged) outside [0, length).
    bool GetChar(std::uint8_t& out, std::int64_t position) const {
        const std::span<const std::uint8_t> bytes = Bytes();
        if (position < 0 || static_cast<std::uint64_t>(position) >= bytes.size()) {
            return false;
        }
        out = bytes[static_cast<std::size_t>(position)];
        return true;
    }
};

} // namespace Vantrel::QST
