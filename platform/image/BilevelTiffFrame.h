#pragma once

#include "platform/image/ImageTypes.h"

#include <cstddef>
#include <optional>
#include <span>

namespace Vantrel::Platform::Image {

// Decodes frame `index` (a TIFF directory, from 0) of a TIFF file held in memory when it is a
// bilevel frame stored in strips: one sample of one bit a pixel, black as 0 or as 1 (fax G3 and
// G4, PackBits, LZW, Deflate or none, as libtiff decodes them). Black comes out 0 and white
// 255. A scanned page arrives this way without the general decoder's 16-bit pixels, four times
// the size, being made and converted. nullopt for any other frame, for one past the limits and
// for one that libtiff cannot decode: the caller then decodes it the general way, which gives
// the reason. libtiff's messages go nowhere. Reentrant: every call opens its own handle.
[[nodiscard]] std::optional<GreyFrame>
ReadBilevelTiffFrame(std::span<const std::byte> bytes, int index, const ImageLimits& limits);

} // namespace Vantrel::Platform::Image
