#pragma once

#include "convert/model/C_FixedPosSize_Creator.h"

namespace Vantrel::QST {

// The creator of a raster document: one processed page (S_BitmapOCR_PageEx) per page asked
// for, made empty on first request; null above the page count. Released pages are freed (a long
// scan converts a page at a time). The document is borrowed. One thread.
class C_BitmapOCR_Creator final : public C_FixedPosSize_Creator {
  public:
    explicit C_BitmapOCR_Creator(C_FixedPosSize_Document* document)
        : C_FixedPosSize_Creator(document) {}

    [[nodiscard]] S_Minimal_4_Conversion_Page* GetPage(std::int32_t pageNumber) override;
};

} // namespace Vantrel::QST
