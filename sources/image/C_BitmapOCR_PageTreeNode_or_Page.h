#pragma once

#include "convert/model/C_FixedPosSize_PageTreeNode_or_Page.h"
#include "platform/gfx/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::Platform::Image {
class ImageFile;
}

namespace Vantrel::QST {

class DeviceContext;

// A page of a raster document: one frame of an image file, taken as 300 dots per inch whatever
// the file records (so 2480 x 3508 pixels are 595 x 842 points, rounded half up). The frame is
// decoded on the first drawing that paints pixels, never for a conversion's capture-only
// drawing, and kept while the page object lives. The file is borrowed from the document. One
// thread.
class C_BitmapOCR_PageTreeNode_or_Page : public C_FixedPosSize_PageTreeNode_or_Page {
  public:
    C_BitmapOCR_PageTreeNode_or_Page(const Platform::Image::ImageFile& file,
                                     std::int32_t frameIndex,
                                     std::int32_t pageNumber);

    // Raster pages hold no image records.
    [[nodiscard]] ImageRecordPtr GetImage(const S_ImageReference& reference) override;

    // Draws the frame with its top-left corner at the device origin, scaled to
    // (width x zoom) by (height x zoom) device pixels, each truncated. Throws
    // std::runtime_error with the decoder's message when the frame cannot be decoded.
    virtual void DrawToDC(DeviceContext& dc, double height, double width, double zoom) = 0;

    // The frame as 8-bit grey (rows of `width` bytes, top row first) for a bitmap of width x
    // height that holds it pixel for pixel: the frame's own size, or one pixel more or less on
    // a side where the page's size in whole points rounds it (an A4 page at 300 dpi is 2480
    // pixels wide and 595 points, 2479 pixels): the frame's last column or row is left out, or
    // a white one added, where drawing would stretch the whole frame by that pixel. nullopt for
    // any other size, for a frame with transparency and for one that cannot be decoded: the
    // caller draws the page, which reports the decoder's message. Decoded for the call and not
    // kept.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> GreyPixels(std::int32_t width,
                                                                      std::int32_t height);

    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;

  protected:
    // The decoded frame (decoded on first use); throws as DrawToDC.
    [[nodiscard]] const Platform::Gfx::Bitmap& Decoded();

  private:
    const Platform::Image::ImageFile& file;
    std::int32_t frameIndex;
    Platform::Gfx::Bitmap decoded{0, 0};
    bool decodedOnce = false;
};

// Points of an image side taken at 300 dpi: pixels x 72 / 300, rounded half up.
[[nodiscard]] std::int32_t RasterPoints(std::int32_t pixels);

} // namespace Vantrel::QST
