/*
 * Draws one TIFF frame scaled to the wanted device size. The whole decoded frame goes to the
 * graphics object, which scales it on each drawing; unlike the standard page, this one keeps no
 * scaled copy, only the decoded frame in its base class.
 */
#include "sources/image/C_BitmapOCR_Tiff_Page.h"

#include "convert/model/DeviceContext.h"
#include "platform/gfx/Graphics.h"
#include "sources/image/DeviceSide.h"

namespace Vantrel::QST {

C_BitmapOCR_Tiff_Page::C_BitmapOCR_Tiff_Page(const Platform::Image::ImageFile& file,
                                             std::int32_t pageNumber)
    : C_BitmapOCR_PageTreeNode_or_Page(file, pageNumber - 1, pageNumber) {}

void C_BitmapOCR_Tiff_Page::DrawToDC(DeviceContext& dc, double height, double width, double zoom) {
    Platform::Gfx::Graphics graphics(dc);
    if (!graphics.Paints()) {
        return;
    }
    // The sides are settled before Decoded() is called, so a drawing under one pixel on a side
    // costs no decoding.
    const std::int32_t w = DeviceSide(width * zoom);
    const std::int32_t h = DeviceSide(height * zoom);
    if (w <= 0 || h <= 0) {
        return;
    }
    const Platform::Gfx::Bitmap& frame = Decoded();
    const auto fw = static_cast<float>(frame.GetWidth());
    const auto fh = static_cast<float>(frame.GetHeight());
    graphics.SetInterpolationMode(Platform::Gfx::InterpolationMode::HighQuality);
    graphics.DrawImage(frame, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0, 0, fw, fh});
}

} // namespace Vantrel::QST
