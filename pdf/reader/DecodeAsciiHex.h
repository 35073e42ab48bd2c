#pragma once

#include "pdf/reader/DecodeStatus.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::QST {

// Decodes ASCIIHex data into `output` (cleared first): pairs of hexadecimal digits (either
// case), high digit first; white space (NUL, tab, LF, FF, CR, space) is skipped; ">" ends the
// data and a final unpaired digit gives its byte with a low digit 0. Data without ">" decode to
// the end and report Damaged, as does any other character, which is skipped. TooLarge past
// capBytes. Pure function; any thread.
[[nodiscard]] DecodeStatus DecodeAsciiHex(std::span<const std::uint8_t> input,
                                          std::vector<std::uint8_t>& output,
                                          std::size_t capBytes);

} // namespace Vantrel::QST
