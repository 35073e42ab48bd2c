#pragma once

#include "platform/image/ImageTypes.h"

#include <cstddef>
#include <span>

namespace Vantrel::Platform::Image {

// The format of an image file by its first bytes only (never its name): BMP "BM", JPEG's SOI
// marker, the PNG signature, "GIF87a"/"GIF89a", and classic or big TIFF in either byte order.
// Unknown for anything else, also for a head too short to tell.
[[nodiscard]] ImageFileFormat SniffImageFormat(std::span<const std::byte> head);

} // namespace Vantrel::Platform::Image
