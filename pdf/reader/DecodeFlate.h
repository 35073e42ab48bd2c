#pragma once

#include "pdf/reader/DecodeStatus.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::QST {

// Inflates a zlib stream (zlib header and Adler-32 trailer) into `output`, which is cleared
// first. Inflation is streamed, so a stream that is cut short or hits a data error (a bad
// block, a wrong checksum) keeps every byte produced before the damage and reports Damaged;
// damage before the first output byte (a bad header, a preset dictionary) is Failed. Output
// beyond capBytes stops decoding with TooLarge. Bytes after the end of the zlib stream are
// ignored. Pure function; any thread.
[[nodiscard]] DecodeStatus DecodeFlate(std::span<const std::uint8_t> input,
                                       std::vector<std::uint8_t>& output,
                                       std::size_t capBytes);

} // namespace Vantrel::QST
