#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GfxTypes.h"
#include "tests/fixtures/ImageCompare.h"

// Test support: the pixels of a context as an image to compare with a peer's PNG.
namespace Vantrel::Testing {

// Every pixel of `dc`, unpremultiplied, as RGBA rows.
[[nodiscard]] inline RgbaImage DeviceImage(const Platform::Gfx::DeviceContext& dc) {
    RgbaImage image{dc.Width(), dc.Height(), {}};
    for (int y = 0; y < dc.Height(); ++y) {
        for (int x = 0; x < dc.Width(); ++x) {
            const Platform::Gfx::Argb p = dc.GetPixel(x, y);
            image.rgba.insert(image.rgba.end(),
                              {Platform::Gfx::RedOf(p), Platform::Gfx::GreenOf(p),
                               Platform::Gfx::BlueOf(p), Platform::Gfx::AlphaOf(p)});
        }
    }
    return image;
}

} // namespace Vantrel::Testing
