#pragma once

#include "pdf/reader/DecodeStatus.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::QST {

// Decodes RunLength data into `output` (cleared first): a length byte n below 128 copies the
// next n + 1 bytes, n above 128 repeats the next byte 257 - n times, 128 ends the data. Data
// that end without the 128 marker, or inside a run, keep what was decoded and report Damaged
// (a cut literal run keeps the bytes present). TooLarge past capBytes. Pure function; any
// thread.
[[nodiscard]] DecodeStatus DecodeRunLength(std::span<const std::uint8_t> input,
                                           std::vector<std::uint8_t>& output,
                                           std::size_t capBytes);

} // namespace Vantrel::QST
