#pragma once

#include "pdf/reader/DecodeStatus.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The decoders the reader borrows from poppler: LZW, ASCII85, CCITT fax, DCT, JBIG2 and JPX.
// Each runs one poppler filter over a memory buffer: a MemStream over the encoded bytes whose
// dictionary holds /Filter and /DecodeParms, turned into a decoding stream with
// Stream::addFilters (the filter classes' own constructors are not exported by the system
// library). Every function clears `output` first, reads the decoder until it reports its end,
// and stops with TooLarge when the output would pass capBytes. poppler's own diagnostics go to
// the process log (common/Log.h), never to stderr; a decoder that reported an error while it
// produced bytes gives Damaged.
//
// Thread rule: poppler's process globals (its parameter object and error callback) are set up
// once, on the first call, under std::call_once; after that every call builds its own streams,
// so calls on different threads do not share state. Throws only std::bad_alloc.
namespace Vantrel::QST {

// CCITT fax parameters with the format's defaults. Columns outside 1..kMaxCcittColumns and
// negative Rows make the decode fail rather than size the decoder's line buffers from them.
struct S_PDF_CcittParams {
    std::int64_t k = 0;
    bool endOfLine = false;
    bool encodedByteAlign = false;
    std::int64_t columns = 1728;
    std::int64_t rows = 0;
    bool endOfBlock = true;
    bool blackIs1 = false;
};

// A fax line is at most a few thousand pixels (A3 at 400 dpi is under 7,000); 2^20 leaves room
// for odd scanners while keeping the decoder's per-line tables small.
inline constexpr std::int64_t kMaxCcittColumns = std::int64_t{1} << 20;

// LZW with the given EarlyChange (0 or 1; other values act as 1). Predictors are not applied
// here: the filter chain undoes them itself, as it does for Flate.
[[nodiscard]] DecodeStatus DecodeLzw(std::span<const std::uint8_t> input,
                                     int earlyChange,
                                     std::vector<std::uint8_t>& output,
                                     std::size_t capBytes);

[[nodiscard]] DecodeStatus DecodeAscii85(std::span<const std::uint8_t> input,
                                         std::vector<std::uint8_t>& output,
                                         std::size_t capBytes);

// One bit per pixel, rows padded to whole bytes, 0 black unless BlackIs1.
[[nodiscard]] DecodeStatus DecodeCcittFax(std::span<const std::uint8_t> input,
                                          const S_PDF_CcittParams& params,
                                          std::vector<std::uint8_t>& output,
                                          std::size_t capBytes);

// Baseline and progressive JPEG to 8-bit interleaved samples, rows top to bottom. Without
// colorTransform the decoder's automatic rule (JFIF and Adobe markers) decides the colour
// transform. A JPEG that yields no sample at all is Failed.
[[nodiscard]] DecodeStatus DecodeDct(std::span<const std::uint8_t> input,
                                     std::optional<int> colorTransform,
                                     std::vector<std::uint8_t>& output,
                                     std::size_t capBytes);

// The page bitmap, one bit per pixel, rows padded to whole bytes, 0 black. `globals` holds the
// stored bytes of the JBIG2Globals stream (empty for none). Segments beyond the decoder's work
// bounds (Jbig2WithinWorkBounds) give TooLarge without decoding anything.
[[nodiscard]] DecodeStatus DecodeJbig2(std::span<const std::uint8_t> input,
                                       std::span<const std::uint8_t> globals,
                                       std::vector<std::uint8_t>& output,
                                       std::size_t capBytes);

// The image dictionary entries the JPEG 2000 decoder reads besides its data. With SMaskInData 0
// the samples are the colour components only (what an image's colour space expects); with 1 or 2
// the image's own alpha channel follows them in every pixel (for building the soft mask). With
// an Indexed colour space the palette indices are given instead of palette colours.
struct S_PDF_JpxParams {
    std::int64_t smaskInData = 0;
    bool indexed = false;
};

// Samples at the image's component precision, components interleaved, rows top to bottom.
[[nodiscard]] DecodeStatus DecodeJpx(std::span<const std::uint8_t> input,
                                     const S_PDF_JpxParams& params,
                                     std::vector<std::uint8_t>& output,
                                     std::size_t capBytes);

} // namespace Vantrel::QST
