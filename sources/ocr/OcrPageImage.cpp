/*
 * Produces the grey page bitmap for OCR and fits it to the selection and the view. Rendering first
 * asks the draw object for finished grey pixels; failing that, it paints on a colour context,
 * trying smaller sizes until one can be made, and converts the result. Masking and turning then
 * change the returned image in place and index it as rows of exactly width bytes. Masking applies
 * no rotation of its own, so the image must still have the axes the regions were recorded in.
 */
#include "sources/ocr/OcrPageImage.h"

#include "convert/model/C_FixedPosSize_SelectionManager.h"
#include "convert/model/C_Minimal_4_Conversion_Draw.h"
#include "convert/model/DeviceContext.h"
#include "convert/model/PageGeometry.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace Vantrel::QST {

namespace {

constexpr double kScaleStep = 0.05;

// An allocation failure becomes an empty result, which the render loop answers with a smaller size
// instead of ending.
std::optional<Platform::Gfx::DeviceContext> MakePixels(std::int32_t width, std::int32_t height) {
    try {
        return Platform::Gfx::DeviceContext::CreatePixels(width, height);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Premultiplied ARGB over white, then luminance (ITU-R 601 weights).
std::vector<std::uint8_t> GreyOf(const Platform::Gfx::DeviceContext& context) {
    const auto pixels = context.PremultipliedPixels();
    std::vector<std::uint8_t> grey(pixels.size());
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        const std::uint32_t argb = pixels[k];
        // Premultiplied colour only needs the uncovered share of white added: alpha 128 with red
        // 100 gives 100 + 127 = 227, and a fully transparent pixel gives 255.
        const std::uint32_t white = 255U - (argb >> 24U);
        const std::uint32_t r = ((argb >> 16U) & 0xFFU) + white;
        const std::uint32_t g = ((argb >> 8U) & 0xFFU) + white;
        const std::uint32_t b = (argb & 0xFFU) + white;
        // The weights add up to 1000 and the 500 rounds to nearest. A pixel whose colour exceeds
        // its alpha can pass 255, and without the minimum it would wrap to a dark value in the
        // byte.
        grey[k] = static_cast<std::uint8_t>(
            std::min<std::uint32_t>(255U, (r * 299U + g * 587U + b * 114U + 500U) / 1000U));
    }
    return grey;
}

// A page of one raster frame as its grey pixels, straight from the decoder: the same pixels
// as painting it on colour ones and turning those grey, at a quarter of the memory. nullopt when
// the draw cannot (the page is painted) and when the memory is short (the painting shrinks).
std::optional<S_OcrPageImage>
DirectGrey(C_Minimal_4_Conversion_Draw& draw, std::int32_t pageNumber, S_OcrBitmapSize size) {
    try {
        std::optional<std::vector<std::uint8_t>> grey =
            draw.DrawPageGrey(pageNumber, size.width, size.height);
        // A buffer of another length counts as no result, because masking and turning index by
        // width and height without checking the length.
        if (!grey || grey->size() != static_cast<std::size_t>(size.width) *
                                         static_cast<std::size_t>(size.height)) {
            return std::nullopt;
        }
        return S_OcrPageImage{size.width, size.height, 1.0, std::move(*grey)};
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Clamps before the cast, since converting a double outside the integer's range is undefined. NaN
// and both infinities give low, so an infinite right limit makes a rectangle empty rather than
// reaching the image edge.
std::int32_t Truncated(double value, std::int32_t low, std::int32_t high) {
    if (!std::isfinite(value)) {
        return low;
    }
    return static_cast<std::int32_t>(
        std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

} // namespace

std::optional<S_OcrPageImage> RenderOcrPageImage(C_Minimal_4_Conversion_Draw& draw,
                                                 std::int32_t pageNumber,
                                                 S_OcrBitmapSize size,
                                                 const OcrContextMaker& make) {
    if (size.width <= 0 || size.height <= 0) {
        return std::nullopt;
    }
    if (std::optional<S_OcrPageImage> direct = DirectGrey(draw, pageNumber, size)) {
        return direct;
    }
    // The conditional yields a temporary function object, which this reference keeps alive until
    // the function returns.
    const OcrContextMaker& maker = make ? make : OcrContextMaker(MakePixels);
    // Counted in steps, so the floor is reached exactly and the loop has a bound of its own.
    const auto steps = static_cast<std::int32_t>((1.0 - kMinOcrScale) / kScaleStep + 0.5);
    // (1.0 - 0.25) / 0.05 + 0.5 truncates to 15, so at most 16 sizes are tried. Each is a share of
    // the full size, not of the previous try.
    for (std::int32_t step = 0; step <= steps; ++step) {
        const double scale = 1.0 - step * kScaleStep;
        const auto width = static_cast<std::int32_t>(size.width * scale);
        const auto height = static_cast<std::int32_t>(size.height * scale);
        // A side of one pixel already truncates to 0 at scale 0.95; smaller scales cannot bring it
        // back, so the search ends.
        if (width <= 0 || height <= 0) {
            return std::nullopt;
        }
        std::optional<Platform::Gfx::DeviceContext> pixels = maker(width, height);
        if (!pixels) {
            continue;
        }
        DeviceContext context(std::move(*pixels));
        context.PatBlt(0, 0, width, height, Platform::Gfx::RasterOp::Whiteness);
        const double dotsPerInch = 300.0 * scale;
        // Pixels per drawing unit. The width and height passed below are the truncated bitmap
        // sides divided by it, so multiplying back gives the bitmap's own size.
        const double resolutionFactor = dotsPerInch / kPointsPerInch / kDrawingUnitsPerPoint;
        draw.DrawPage({.pageNumber = pageNumber,
                       .mode = 0,
                       .deviceContext = &context,
                       .xScale = dotsPerInch,
                       .zoom = 1.0,
                       .height = height / resolutionFactor,
                       .width = width / resolutionFactor,
                       .resolutionFactor = resolutionFactor});
        return S_OcrPageImage{width, height, scale, GreyOf(context)};
    }
    return std::nullopt;
}

void KeepSelectedRectangles(S_OcrPageImage& image,
                            C_FixedPosSize_SelectionManager& selection,
                            std::int32_t pageNumber) {
    // Stays empty until the first usable rectangle, which is how a page without one is recognised
    // and left whole. A usable rectangle wholly outside the image still starts the mask, and the
    // page turns white.
    std::vector<std::uint8_t> kept;
    selection.ForEachRegionOfPage(pageNumber, [&](const S_FixedPosSize_SelectionRegion& region) {
        // Written as a negated comparison so that a NaN factor is refused along with zero and
        // negative ones.
        if (region.mode != S_FixedPosSize_SelectionRegion::kRectangleMode || region.blanked != 0 ||
            !(region.factor > 0) || !std::isfinite(region.factor)) {
            return;
        }
        if (kept.empty()) {
            kept.assign(image.grey.size(), 255);
        }
        // Pixels per stored unit: at scale 1 and factor 2 this is 2.083, so a limit stored as 5
        // (2.5 points) lands on pixel 10.
        const double f = 300.0 * image.scale / 72.0 / region.factor;
        const std::int32_t left = Truncated(region.left * f, 0, image.width);
        const std::int32_t right = Truncated(region.right * f, 0, image.width);
        // Rows count downward, so the lower limit is the top edge and the upper limit the bottom
        // one.
        const std::int32_t top = Truncated(region.lower * f, 0, image.height);
        const std::int32_t bottom = Truncated(region.upper * f, 0, image.height);
        for (std::int32_t y = top; y < bottom; ++y) {
            const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
            // A rectangle with right before left becomes an empty range here; std::copy must not
            // get an end before its start. Reversed rows simply never enter the loop.
            std::copy(image.grey.begin() + static_cast<std::ptrdiff_t>(row + left),
                      image.grey.begin() + static_cast<std::ptrdiff_t>(row + std::max(left, right)),
                      kept.begin() + static_cast<std::ptrdiff_t>(row + left));
        }
    });
    if (!kept.empty()) {
        image.grey = std::move(kept);
    }
}

void TurnForView(S_OcrPageImage& image, std::int32_t viewRotation) {
    // The remainder keeps the sign of a negative angle, so 360 is added before the second one: -90
    // gives 270, and 450 gives 90.
    const std::int32_t turn = ((viewRotation % 360) + 360) % 360;
    if (turn != 90 && turn != 180 && turn != 270) {
        return;
    }
    const auto w = static_cast<std::size_t>(image.width);
    const auto h = static_cast<std::size_t>(image.height);
    std::vector<std::uint8_t> turned(image.grey.size());
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t value = image.grey[y * w + x];
            // After a quarter turn a row holds h pixels. In a 3 x 2 image the first pixel goes to
            // index 0 * 2 + 1 = 1 clockwise and to 2 * 2 + 0 = 4 counter-clockwise.
            if (turn == 90) {
                turned[x * h + (h - 1 - y)] = value;
            } else if (turn == 270) {
                turned[(w - 1 - x) * h + y] = value;
            } else {
                turned[(h - 1 - y) * w + (w - 1 - x)] = value;
            }
        }
    }
    image.grey = std::move(turned);
    if (turn != 180) {
        std::swap(image.width, image.height);
    }
}

} // namespace Vantrel::QST
