#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::QST {

// A JPEG decoded to 8-bit samples, components interleaved, rows top to bottom without padding.
struct S_JpegImage {
    int width = 0;
    int height = 0;
    int components = 0;
    bool damaged = false; // the data were cut or malformed; what could be decoded is kept
    std::vector<std::uint8_t> samples;
};

// Decodes a baseline or progressive JPEG through libjpeg-turbo's TurboJPEG interface into
// `components` samples per pixel (1 gray, 3 RGB, 4 CMYK as stored), scaled down by
// `scaleDenominator` (1, 2, 4 or 8; others act as 1), the decoder's own DCT scaling, which costs
// a fraction of a full decode. A colour JPEG asked for 1 component gives its luminance; a CMYK
// JPEG cannot be asked for 1 or 3. False (out emptied) when the data are no JPEG, the request
// does not fit the JPEG's colour space, the samples would pass `capBytes`, or nothing could be
// decoded; a cut or damaged JPEG gives what was decoded before the damage (out.damaged).
// Thread rule: every call has its own decoder. Throws only std::bad_alloc.
[[nodiscard]] bool DecodeJpegImage(std::span<const std::uint8_t> data,
                                   int components,
                                   int scaleDenominator,
                                   std::size_t capBytes,
                                   S_JpegImage& out);

} // namespace Vantrel::QST
