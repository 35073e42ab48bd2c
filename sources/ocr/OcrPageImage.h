#pragma once

#include "sources/ocr/OcrBitmapSize.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Vantrel::Platform::Gfx {
class DeviceContext;
}

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Draw;
class C_FixedPosSize_SelectionManager;

// A page rendered for OCR: 8-bit grey rows without padding, top row first, and the scale it
// was rendered at (the bitmap is 300 x scale dots per inch). A plain value.
struct S_OcrPageImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    double scale = 1.0;
    std::vector<std::uint8_t> grey;
};

// The bitmap maker the renderer asks for each size it tries: nullopt when that size cannot be
// made. The default makes pixel contexts, taking an allocation failure as nullopt.
using OcrContextMaker =
    std::function<std::optional<Platform::Gfx::DeviceContext>(std::int32_t, std::int32_t)>;

// The smallest scale the renderer tries before it gives up (a sixth of the page's side is
// still 50 dpi; below it nothing would be read).
inline constexpr double kMinOcrScale = 0.25;

// Draws the page through its draw object (as a view drawing: the page content is left as it
// is) on a white bitmap of `size`, and turns it to grey; a draw that gives the grey pixels of
// its page itself (C_Minimal_4_Conversion_Draw::DrawPageGrey) gives them at `size`. When the bitmap
// cannot be made the scale drops by 0.05 and both sides with it, down to kMinOcrScale; nullopt
// then, and for an empty size. The pixel context is freed before this returns, so only the grey
// copy remains. The draw's exceptions pass through.
[[nodiscard]] std::optional<S_OcrPageImage> RenderOcrPageImage(C_Minimal_4_Conversion_Draw& draw,
                                                               std::int32_t pageNumber,
                                                               S_OcrBitmapSize size,
                                                               const OcrContextMaker& make = {});

// Whitens everything outside the page's rectangle regions (mode 3) of the selection, so OCR
// reads only them; an image without such regions on the page stays whole. Each rectangle is
// taken from its limits in page points times its factor, cut to the image.
void KeepSelectedRectangles(S_OcrPageImage& image,
                            C_FixedPosSize_SelectionManager& selection,
                            std::int32_t pageNumber);

// Turns the image as the view shows the page: 90 (or -270) a quarter clockwise, 270 (or -90)
// a quarter counter-clockwise, 180 (or -180) half; other values leave it.
void TurnForView(S_OcrPageImage& image, std::int32_t viewRotation);

} // namespace Vantrel::QST
