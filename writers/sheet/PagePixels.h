#pragma once

#include "platform/gfx/Bitmap.h"

namespace Vantrel::Platform::Gfx {
class DeviceContext;
}

namespace Vantrel::QST {

// A drawn page's pixels as an opaque bitmap for an image file: the context's premultiplied
// pixels laid over white (a page picture has no transparency to keep), taken from the context
// and turned in place, so no copy of the page is made (the context is left without pixels). A
// 0 x 0 bitmap for a context without pixels or one past the bitmap's bounds (see
// Bitmap::GetLastStatus).
[[nodiscard]] Platform::Gfx::Bitmap OpaquePageBitmap(Platform::Gfx::DeviceContext& context);

} // namespace Vantrel::QST
