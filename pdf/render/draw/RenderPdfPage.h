#pragma once

#include "convert/model/DeviceContext.h"

#include <cstdint>
#include <memory>

namespace Vantrel::QST {

class C_PDF_Draw;

// The device size of a page drawn at `dpi`: the page box in points (height and width swapped
// for a quarter-turned page) times dpi / 72, rounded up.
struct S_PageRasterSize {
    int width = 0;
    int height = 0;
};

// Whether a page drawing shows its text: Left leaves out the upright runs that a conversion
// makes into text items (the picture under positioned text); rotated and special runs stay.
enum class PageText { Drawn, Left };

// Draws page `pageNumber` (from 1) at `dpi` on a new pixel context (zoom 1, 20 drawing units per
// point) for viewing, not conversion. Throws std::runtime_error when the page does not exist or
// its pixels would pass the context's bounds; the reader's exceptions pass through.
[[nodiscard]] std::unique_ptr<DeviceContext> RenderPdfPage(C_PDF_Draw& draw,
                                                           std::int32_t pageNumber,
                                                           double dpi,
                                                           PageText text = PageText::Drawn);

} // namespace Vantrel::QST
