#pragma once

#include "pdf/reader/DecodeStatus.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct z_stream_s;

namespace Vantrel::QST {

// A zlib stream (zlib header and Adler-32 trailer) inflated a piece at a time, so that a reader
// of its output holds only the piece in hand however far the stream inflates. A stream that is
// cut short or hits a data error (a bad block, a wrong checksum) ends there: every byte produced
// before the damage has been given, and Status is Damaged; damage before the first output byte
// (a bad header, a preset dictionary) is Failed. Bytes after the end of the zlib stream are
// ignored. The input is borrowed. One thread.
class C_FlateInflater {
  public:
    explicit C_FlateInflater(std::span<const std::uint8_t> input);
    ~C_FlateInflater();
    C_FlateInflater(const C_FlateInflater&) = delete;
    C_FlateInflater& operator=(const C_FlateInflater&) = delete;

    // Appends the next output, at most `bytes` of it, to `out`; false (nothing appended) once
    // the stream has ended.
    bool Inflate(std::vector<std::uint8_t>& out, std::size_t bytes);
    // How the stream ended: Complete, Damaged or Failed (meaningful once Inflate gave false).
    [[nodiscard]] DecodeStatus Status() const { return status; }

  private:
    std::span<const std::uint8_t> input;
    std::unique_ptr<z_stream_s> stream;
    std::size_t consumed = 0;
    std::size_t produced = 0;
    bool ended = false;
    DecodeStatus status = DecodeStatus::Complete;
};

// The whole stream inflated into `output`, which is cleared first; output beyond capBytes stops
// decoding with TooLarge, otherwise the status is the inflater's. Pure function; any thread.
[[nodiscard]] DecodeStatus DecodeFlate(std::span<const std::uint8_t> input,
                                       std::vector<std::uint8_t>& output,
                                       std::size_t capBytes);

} // namespace Vantrel::QST
