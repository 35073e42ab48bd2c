#pragma once

#include "sources/image/C_BitmapOCR_PageTreeNode_or_Page.h"

namespace Vantrel::QST {

// One frame of a TIFF file, page n being frame n - 1; drawn scaled with high-quality
// interpolation straight into the device. One thread.
class C_BitmapOCR_Tiff_Page final : public C_BitmapOCR_PageTreeNode_or_Page {
  public:
    C_BitmapOCR_Tiff_Page(const Platform::Image::ImageFile& file, std::int32_t pageNumber);

    void DrawToDC(DeviceContext& dc, double height, double width, double zoom) override;
};

} // namespace Vantrel::QST
