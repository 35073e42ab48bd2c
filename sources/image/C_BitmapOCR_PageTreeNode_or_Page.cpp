#include "sources/image/C_BitmapOCR_PageTreeNode_or_Page.h"

#include "platform/image/ImageFile.h"

#include <stdexcept>

namespace Vantrel::QST {

std::int32_t RasterPoints(std::int32_t pixels) {
    // 72 / 300 in whole numbers, so 2480 pixels are exactly 595.2 and round to 595.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(pixels) * 72 * 2 + 300) / 600);
}

C_BitmapOCR_PageTreeNode_or_Page::C_BitmapOCR_PageTreeNode_or_Page(
    const Platform::Image::ImageFile& file, std::int32_t frameIndex, std::int32_t pageNumber)
    : file(file), frameIndex(frameIndex) {
    const Platform::Image::ImageFrameInfo& frame = file.Frame(frameIndex);
    imageWidth = frame.width;
    imageHeight = frame.height;
    this->pageNumber = pageNumber;
    width = RasterPoints(imageWidth);
    height = RasterPoints(imageHeight);
    rotation = 0;
    rasterPage = 1;
    FormatSizeCaption();
}

ImageRecordPtr C_BitmapOCR_PageTreeNode_or_Page::GetImage(const S_ImageReference& /*reference*/) {
    return NoImageRecord();
}

const Platform::Gfx::Bitmap& C_BitmapOCR_PageTreeNode_or_Page::Decoded() {
    if (!decodedOnce) {
        const Platform::Image::ImageResult result = file.DecodeFrame(frameIndex, decoded);
        if (!result) {
            throw std::runtime_error("page " + std::to_string(pageNumber) +
                                     " cannot be decoded: " + result.message);
        }
        decodedOnce = true;
    }
    return decoded;
}

} // namespace Vantrel::QST
