#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantrel::QST {

// The two work buffers that the filter steps of a stream write into in turn (the first filter
// writes the primary, the second the secondary, the third the primary again ...). They start
// empty, grow as a stream needs (up to the per-stream cap the chain enforces) and keep their
// capacity, so that ordinary streams allocate nothing beyond their result; after a stream that
// grew one past kRetainedBytes, Trim gives the excess back.
//
// Thread rule: one decode at a time per object. Each reader owns its pair; a decode nested in a
// running chain makes its own.
class C_PDF_DecodeBuffers {
  public:
    // What each buffer may keep between streams: 150 MiB, the size the reader's buffers always
    // had, which holds any page-sized image below the largest.
    static constexpr std::size_t kRetainedBytes = std::size_t{150} << 20;

    // The buffer written by filter step `step` (0-based): even steps the primary, odd steps the
    // secondary.
    [[nodiscard]] std::vector<std::uint8_t>& ForStep(std::size_t step) {
        return step % 2 == 0 ? primary : secondary;
    }

    // Empties both buffers and gives back capacity beyond kRetainedBytes.
    void Trim();

  private:
    std::vector<std::uint8_t> primary;
    std::vector<std::uint8_t> secondary;
};

} // namespace Vantrel::QST
