#pragma once

#include "convert/model/PageExtent.h"

#include <cstdint>

namespace Vantrel::QST {

class C_PDF_Creator;
class C_PDF_Document;
class C_PDF_Draw;
class S_FixedPosSize_PageContent;

// Draws a page as a conversion draws it, on a capture-only context (no pixels; one device pixel
// and 20 drawing units per point, zoom 1), so that its text items come out in points with y
// down from the page's top-left corner. The first drawing fills the page's content; null when
// the page does not exist or its content cannot be read. The reader's and the drawing's
// exceptions pass through.
[[nodiscard]] S_FixedPosSize_PageContent* DrawPageForConversion(C_PDF_Draw& draw,
                                                                C_PDF_Creator& creator,
                                                                C_PDF_Document& document,
                                                                std::int32_t pageNumber);

} // namespace Vantrel::QST
