#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Vantrel::QST {

struct S_PDF_XObject;

// The opacity that a JPEG 2000 image carries in its own data (SMaskInData 1 or 2): the
// decoder run again with the alpha channel kept, and the last sample of every pixel taken,
// one byte per pixel (the high byte of 16-bit samples), rows top to bottom. With SMaskInData 2
// the colours stay as decoded (pre-blended), only the opacity is read. Nullopt when the image
// does not ask for it, is not stored as JPEG 2000 alone, or the data does not decode to whole
// pixels within `capBytes`. Never throws except std::bad_alloc.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> ReadJpxAlpha(const S_PDF_XObject& record,
                                                                    std::size_t capBytes);

} // namespace Vantrel::QST
