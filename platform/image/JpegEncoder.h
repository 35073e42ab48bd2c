#pragma once

#include "platform/gfx/Bitmap.h"

#include <string>

namespace Vantrel::Platform::Image {

// Encodes a bitmap as a colour JPEG through libjpeg-turbo into `bytes` (replaced): pixels that
// are not opaque are composited on white first (JPEG has no alpha), `quality` is 1 to 100
// (clamped), chroma is kept at full resolution from quality 90 on and halved both ways below,
// and `dpi` above 0 goes into the JFIF header. False (bytes empty) for an empty bitmap or when
// the encoder fails. Thread-safe: every call has its own encoder.
[[nodiscard]] bool
EncodeColourJpeg(const Gfx::Bitmap& bitmap, int quality, double dpi, std::string& bytes);

} // namespace Vantrel::Platform::Image
