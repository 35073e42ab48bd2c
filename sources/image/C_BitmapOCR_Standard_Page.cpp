/*
 * Draws the page of a single-image file from a copy already scaled to the device size. A drawing
 * that paints works out the device sides, renews the copy if height, width or zoom changed, and
 * then puts it on the device unscaled. Decoding happens only inside that renewal.
 */
#include "sources/image/C_BitmapOCR_Standard_Page.h"

#include "convert/model/DeviceContext.h"
#include "platform/gfx/Graphics.h"
#include "platform/image/ResampleBitmap.h"
#include "sources/image/DeviceSide.h"

namespace Vantrel::QST {

C_BitmapOCR_Standard_Page::C_BitmapOCR_Standard_Page(const Platform::Image::ImageFile& file)
    : C_BitmapOCR_PageTreeNode_or_Page(file, 0, 1) {}

void C_BitmapOCR_Standard_Page::DrawToDC(DeviceContext& dc,
                                         double height,
                                         double width,
                                         double zoom) {
    Platform::Gfx::Graphics graphics(dc);
    if (!graphics.Paints()) {
        return;
    }
    const std::int32_t w = DeviceSide(width * zoom);
    const std::int32_t h = DeviceSide(height * zoom);
    if (w <= 0 || h <= 0) {
        return;
    }
    // The first drawing to get here always makes the copy, since positive sides cannot come from
    // the initial zeros. The three inputs are compared, not the sides: 595 x 842 at zoom 2 and
    // 1190 x 1684 at zoom 1 give the same pixels but still resample.
    if (height != lastHeight || width != lastWidth || zoom != lastZoom) {
        const Platform::Gfx::Bitmap& frame = Decoded();
        resampled = frame.GetWidth() == w && frame.GetHeight() == h
                        ? frame
                        : Platform::Image::ResampleBitmap(frame, w, h);
        ++resamples;
        // Noted only once the copy exists, so a decoding that throws does not pass for a finished
        // one.
        lastHeight = height;
        lastWidth = width;
        lastZoom = zoom;
    }
    const auto fw = static_cast<float>(resampled.GetWidth());
    const auto fh = static_cast<float>(resampled.GetHeight());
    graphics.SetInterpolationMode(Platform::Gfx::InterpolationMode::HighQuality);
    graphics.DrawImage(resampled, {0, 0, fw, fh}, {0, 0, fw, fh});
}

} // namespace Vantrel::QST
