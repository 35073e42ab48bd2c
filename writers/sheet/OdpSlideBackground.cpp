/*
 * Draws one page without its text and returns the picture as JPEG bytes in memory. The page extent
 * fixes the resolution, OpaquePageBitmap flattens the drawn pixels, and the encoder fills the
 * returned string. On success `why` stays as the caller passed it.
 */
#include "writers/sheet/OdpSlideBackground.h"

#include "convert/model/DeviceContext.h"
#include "convert/model/IConversionSource.h"
#include "convert/model/PageGeometry.h"
#include "platform/image/ImageEncoder.h"
#include "writers/sheet/PagePixels.h"

#include <algorithm>
#include <stdexcept>

namespace Vantrel::QST {

namespace {

constexpr int kBackgroundQuality = 100;

} // namespace

std::optional<std::string> RenderSlideBackground(IConversionSource& source,
                                                 std::int32_t pageNumber,
                                                 const S_PageExtent& extent,
                                                 std::int32_t longSidePx,
                                                 std::string& why) {
    const std::int32_t longSide = std::max(extent.widthPt, extent.heightPt);
    if (longSide <= 0 || longSidePx <= 0) {
        why = "the page has no size";
        return std::nullopt;
    }
    // A 720-point side wanted at 1440 pixels gives 144 dpi; starting from 72.0 keeps the whole
    // expression in floating point, so no fraction is lost.
    const double dpi = 72.0 * longSidePx / longSide;
    try {
        const std::unique_ptr<DeviceContext> pixels = source.RenderPageWithoutText(pageNumber, dpi);
        const Platform::Gfx::Bitmap bitmap = OpaquePageBitmap(*pixels);
        // OpaquePageBitmap reports failure as a 0 x 0 bitmap, so the width alone tells.
        if (bitmap.GetWidth() == 0) {
            why = "its pixels cannot be made";
            return std::nullopt;
        }
        Platform::Image::ImageSaveOptions options;
        options.format = Platform::Image::ImageFileFormat::Jpeg;
        options.jpegQuality = kBackgroundQuality;
        std::string bytes;
        const Platform::Image::ImageResult encoded =
            Platform::Image::EncodeImage(bitmap, options, bytes);
        // An encoder that reports success but delivers no bytes counts as a failure too.
        if (!encoded || bytes.empty()) {
            why = encoded.message.empty() ? "the picture cannot be encoded" : encoded.message;
            return std::nullopt;
        }
        return bytes;
    } catch (const std::runtime_error& e) {
        why = e.what();
        return std::nullopt;
    }
}

} // namespace Vantrel::QST
