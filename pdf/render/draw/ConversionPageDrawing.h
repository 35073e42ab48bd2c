#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class C_PDF_Creator;
class C_PDF_Document;
class C_PDF_Draw;
class S_FixedPosSize_PageContent;

// A page's extent in whole points as it is shown: a quarter-turned page swaps its sides.
struct S_PageExtent {
    std::int32_t widthPt = 0;
    std::int32_t heightPt = 0;
};
[[nodiscard]] S_PageExtent PageExtentOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page);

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
