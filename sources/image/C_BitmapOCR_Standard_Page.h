#pragma once

#include "sources/image/C_BitmapOCR_PageTreeNode_or_Page.h"

namespace Vantrel::QST {

// The one page of a single-image file (BMP, JPEG, PNG, the first frame of a GIF). It keeps a
// copy resampled to the last size drawn, so redrawing at the same size and zoom only copies
// pixels; another size resamples again (box filter). One thread.
class C_BitmapOCR_Standard_Page final : public C_BitmapOCR_PageTreeNode_or_Page {
  public:
    explicit C_BitmapOCR_Standard_Page(const Platform::Image::ImageFile& file);

    void DrawToDC(DeviceContext& dc, double height, double width, double zoom) override;

    // How often the copy was made (tests read it).
    [[nodiscard]] std::int32_t ResampleCount() const { return resamples; }

  private:
    double lastHeight = 0;
    double lastWidth = 0;
    double lastZoom = 0;
    Platform::Gfx::Bitmap resampled{0, 0};
    std::int32_t resamples = 0;
};

} // namespace Vantrel::QST
