#pragma once

#include "convert/model/S_Minimal_4_Conversion_Page.h"

namespace Vantrel::QST {

// A processed page of a raster document: the page content its drawing fills, with nothing of
// its own beyond the family's record. One thread.
class S_BitmapOCR_PageEx final : public S_Minimal_4_Conversion_Page {
  public:
    explicit S_BitmapOCR_PageEx(C_FixedPosSize_Document* document)
        : S_Minimal_4_Conversion_Page(nullptr, document) {}
};

} // namespace Vantrel::QST
