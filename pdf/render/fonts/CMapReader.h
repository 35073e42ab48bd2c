#pragma once

#include "pdf/reader/S_PDF_Limits.h"
#include "pdf/render/fonts/ICMapSink.h"

#include <cstdint>
#include <span>
#include <string>

namespace Vantrel::QST::CMaps {

// Reads CMap resource text (an embedded Encoding or ToUnicode stream, or a built-in map) with
// the reader's tokeniser and hands every entry to a sink. Sections that end early keep what was
// read; unknown tokens are skipped. A token the tokeniser refuses (too deep, too long) ends the
// reading with what was read so far. Returns false only when a usecmap cannot be satisfied.
// Stateless; never throws except bad_alloc.
[[nodiscard]] bool
ReadCMap(std::span<const std::uint8_t> text, const S_PDF_Limits& limits, ICMapSink& sink);

// Destination bytes of a bfchar or bfrange as UTF-16: big-endian pairs, a last odd byte a unit
// of its own. Surrogate pairs are kept; a surrogate half without its partner is dropped.
[[nodiscard]] std::u16string DestinationText(std::span<const std::uint8_t> bytes);

} // namespace Vantrel::QST::CMaps
