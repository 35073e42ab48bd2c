/*
 * Composites one drawing through the alpha of another, for shapes that a clip cannot express. The
 * device box is first cut to whole pixels on the target. Each callback then paints on its own
 * transparent layer while the draw's graphics is switched to that layer. The two layers are
 * combined pixel by pixel into one bitmap, which goes to the page with the transform reset, so
 * that layer pixels land on the same device pixels. The page's transform and interpolation mode
 * are read beforehand and set again afterwards.
 */
#include "pdf/render/draw/PaintThroughCoverage.h"

#include "convert/model/ScopedSwitch.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Graphics.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace Vantrel::QST {
namespace {

using namespace Platform::Gfx;
// The graphics layer's context (this namespace's DeviceContext is the draw family's name).
using LayerContext = Platform::Gfx::DeviceContext;

// The whole device pixels that the box touches, inside the device.
struct S_PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    [[nodiscard]] bool Empty() const { return right <= left || bottom <= top; }
};

// Rounds outwards so that partly touched pixels are kept: x 2.3 with width 4.2 ends at 6.5 and
// gives left 2, right 7. A box wholly off one side collapses to equal edges, which Empty()
// reports.
S_PixelBox PixelBoxOf(RectF box, int width, int height) {
    const auto clampTo = [](double v, int limit) {
        // The clamp comes before the cast because converting a double outside the range of int is
        // undefined.
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit)));
    };
    // Written as a negation so that a NaN side is turned away along with zero and negative ones.
    if (!(box.width > 0) || !(box.height > 0)) {
        return {};
    }
    return {clampTo(std::floor(box.x), width), clampTo(std::floor(box.y), height),
            clampTo(std::ceil(static_cast<double>(box.x) + box.width), width),
            clampTo(std::ceil(static_cast<double>(box.y) + box.height), height)};
}

// A transparent layer of the device's size.
std::optional<LayerContext> ClearLayer(int width, int height) {
    std::optional<LayerContext> layer = LayerContext::CreatePixels(width, height);
    if (layer) {
        std::fill(layer->PremultipliedPixels().begin(), layer->PremultipliedPixels().end(), 0U);
    }
    return layer;
}

// Runs `paint` with the draw's graphics on the layer, set up as the page's graphics is.
void PaintOnLayer(C_PDF_Draw& draw, LayerContext& layer, const std::function<void()>& paint) {
    // The modes and transform are read before the switch below, since after it draw.graphics is
    // the layer's own graphics. The page's clip is not carried over; it takes effect when the
    // result is drawn on the page.
    const Graphics& page = *draw.graphics;
    auto graphics = std::make_unique<Graphics>(layer);
    graphics->SetSmoothingMode(page.GetSmoothingMode());
    graphics->SetInterpolationMode(page.GetInterpolationMode());
    graphics->SetTransform(page.GetTransform());
    // The switch lasts for this scope only, so the next call reads the page's settings again and
    // not those of the last layer.
    const ScopedSwitch<std::unique_ptr<Graphics>> onLayer(draw.graphics, std::move(graphics));
    paint();
}

// The colour layer's pixels in the box, each scaled by the coverage's alpha, as a straight
// (not premultiplied) bitmap.
Bitmap MaskedPixels(const LayerContext& colour, const LayerContext& coverage, S_PixelBox box) {
    // The box must lie inside both layers, as nothing below checks the index; PixelBoxOf clamps it
    // to their size.
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto source = colour.PremultipliedPixels();
    const auto mask = coverage.PremultipliedPixels();
    // Both layers are made with the same size, so one stride and one index serve the two of them.
    const auto stride = static_cast<std::size_t>(colour.Width());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(box.top + y) * stride +
                                   static_cast<std::size_t>(box.left + x);
            const std::uint32_t cover = mask[at] >> 24;
            const std::uint32_t p = source[at];
            // Rounds down: a colour alpha of 128 under a coverage of 128 gives 16384 / 255 = 64.
            const std::uint32_t alpha = (p >> 24) * cover / 255U;
            Argb straight = 0;
            // A non-zero product also proves that the colour's own alpha is non-zero, so the
            // division in the lambda cannot be by zero.
            if (alpha != 0) {
                const std::uint32_t a = p >> 24; // premultiplied by a, not yet by cover
                const auto channel = [&](int shift) {
                    // Undoes the premultiplication with rounding to nearest: a stored 64 under
                    // alpha 128 gives (16320 + 64) / 128 = 128. The minimum keeps a channel larger
                    // than its alpha from spilling into the neighbouring bits.
                    return std::min<std::uint32_t>(255U,
                                                   (((p >> shift) & 0xFFU) * 255U + a / 2) / a);
                };
                straight = (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
            }
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = straight;
        }
    }
    return Bitmap(width, height, width, std::move(pixels));
}

} // namespace

void PaintThroughCoverage(C_PDF_Draw& draw,
                          RectF deviceBox,
                          const std::function<void()>& paintColour,
                          const std::function<void()>& paintCoverage) {
    if (draw.graphics == nullptr || !draw.graphics->Paints() || draw.drawingTarget == nullptr) {
        return;
    }
    const int width = draw.drawingTarget->Width();
    const int height = draw.drawingTarget->Height();
    const S_PixelBox box = PixelBoxOf(deviceBox, width, height);
    if (box.Empty()) {
        return;
    }
    std::optional<LayerContext> colour = ClearLayer(width, height);
    // The second layer is tried only when the first exists, so the one test below covers both.
    std::optional<LayerContext> coverage = colour ? ClearLayer(width, height) : std::nullopt;
    if (!coverage) {
        return;
    }
    PaintOnLayer(draw, *colour, paintColour);
    PaintOnLayer(draw, *coverage, paintCoverage);
    const Bitmap masked = MaskedPixels(*colour, *coverage, box);
    Graphics& page = *draw.graphics;
    const Matrix world = page.GetTransform();
    const InterpolationMode interpolation = page.GetInterpolationMode();
    // The box is already in device pixels, and the world transform was applied when the layers
    // were painted; leaving it set would apply it twice.
    page.ResetTransform();
    // One layer pixel to one device pixel: no resampling.
    page.SetInterpolationMode(InterpolationMode::NearestNeighbor);
    const RectF destination{static_cast<float>(box.left), static_cast<float>(box.top),
                            static_cast<float>(masked.GetWidth()),
                            static_cast<float>(masked.GetHeight())};
    (void)page.DrawImage(masked, destination, {0, 0, destination.width, destination.height});
    page.SetInterpolationMode(interpolation);
    page.SetTransform(world);
}

} // namespace Vantrel::QST
