#pragma once

#include "convert/model/DeviceContext.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Vantrel::QST {

class C_PDF_Draw;

// Whether a page drawing shows its text: Left leaves out the upright runs that a conversion
// makes into text items (the picture under positioned text); rotated and special runs stay.
// LeftWithPictures also leaves out the page's pictures, which a writer then places itself.
enum class PageText { Drawn, Left, LeftWithPictures };

// Draws page `pageNumber` (from 1) at `dpi` on a new pixel context (zoom 1, the page box as
// shown: its rotation applied) for viewing, not conversion; the draw keeps nothing of this
// drawing's view. The page's text and picture items are recorded from it on the way, as a
// conversion then finds them, unless `recordsContent` is false (a picture only for the eyes,
// which costs that much less). Null when `cancel` (may be empty) stopped the drawing. Throws
// std::runtime_error when the page does not exist or its pixels would pass the context's
// bounds; the reader's exceptions pass through.
[[nodiscard]] std::unique_ptr<DeviceContext> RenderPdfPage(C_PDF_Draw& draw,
                                                           std::int32_t pageNumber,
                                                           double dpi,
                                                           PageText text = PageText::Drawn,
                                                           const std::function<bool()>& cancel = {},
                                                           bool recordsContent = true);

} // namespace Vantrel::QST
