#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Vantrel::QST {

// A pattern dictionary of a JBIG2 stream decodes one collective bitmap of all its patterns side
// by side and then a bitmap per pattern, whatever the image's own size: a few header bytes that
// claim millions of patterns cost the decoder seconds and hundreds of megabytes. Real halftone
// dictionaries hold at most a few hundred small patterns; these bounds are far above them.
inline constexpr std::uint64_t kMaxJbig2Patterns = std::uint64_t{1} << 16;
inline constexpr std::uint64_t kMaxJbig2PatternPixels = std::uint64_t{1} << 26;

// Whether the segments of an embedded JBIG2 stream (PDF's form: no file header) stay within the
// bounds above. Reads the segment headers only, each bounded by the data; what cannot be read
// as a segment (cut data, a generic region of unknown length) ends the scan, and the decoder
// judges it as before.
[[nodiscard]] bool Jbig2WithinWorkBounds(std::span<const std::uint8_t> segments);

} // namespace Vantrel::QST
