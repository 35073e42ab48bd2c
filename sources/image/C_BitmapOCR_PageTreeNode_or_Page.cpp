/*
 * Holds what both kinds of raster page share: the frame's size in pixels and points, and two ways
 * to its pixels. Decoded gives the derived pages a bitmap that is decoded once and then kept for
 * their drawing. GreyPixels decodes separately for each call and hands the result over, refusing
 * whatever it cannot copy pixel for pixel.
 */
#include "sources/image/C_BitmapOCR_PageTreeNode_or_Page.h"

#include "platform/image/ImageFile.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Vantrel::QST {

std::int32_t RasterPoints(std::int32_t pixels) {
    // 72 / 300 in whole numbers, so 2480 pixels are exactly 595.2 and round to 595.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(pixels) * 72 * 2 + 300) / 600);
}

C_BitmapOCR_PageTreeNode_or_Page::C_BitmapOCR_PageTreeNode_or_Page(
    const Platform::Image::ImageFile& file, std::int32_t frameIndex, std::int32_t pageNumber)
    : file(file), frameIndex(frameIndex) {
    // The index counts from 0 while pageNumber counts from 1, and it must name a frame the file
    // has; the document checks the number before it makes a page.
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

std::optional<std::vector<std::uint8_t>>
C_BitmapOCR_PageTreeNode_or_Page::GreyPixels(std::int32_t width, std::int32_t height) {
    const auto holds = [](std::int32_t side, std::int32_t frameSide) {
        return side >= frameSide - 1 && side <= frameSide + 1;
    };
    if (width <= 0 || height <= 0 || !holds(width, imageWidth) || !holds(height, imageHeight)) {
        return std::nullopt;
    }
    Platform::Image::GreyFrame frame;
    // A frame with transparency is refused here, and a damaged one fails again, with its
    // message, when the caller draws the page.
    if (!file.DecodeFrameGrey(frameIndex, frame) || frame.width != imageWidth ||
        frame.height != imageHeight) {
        return std::nullopt;
    }
    if (width == frame.width && height == frame.height) {
        // The pixels are a member of a local, so without the move they would be copied.
        return std::move(frame.pixels);
    }
    const auto rowBytes = static_cast<std::size_t>(width);
    const auto frameRowBytes = static_cast<std::size_t>(frame.width);
    // A bitmap 2479 wide takes 2479 of each 2480 frame bytes. One 2481 wide takes all 2480 and
    // keeps the 255 (white) set above as its last byte.
    const std::size_t copied = std::min(rowBytes, frameRowBytes);
    const auto rows = static_cast<std::size_t>(std::min(height, frame.height));
    std::vector<std::uint8_t> grey(rowBytes * static_cast<std::size_t>(height), 255);
    for (std::size_t y = 0; y < rows; ++y) {
        std::copy_n(frame.pixels.begin() + static_cast<std::ptrdiff_t>(y * frameRowBytes), copied,
                    grey.begin() + static_cast<std::ptrdiff_t>(y * rowBytes));
    }
    return grey;
}

const Platform::Gfx::Bitmap& C_BitmapOCR_PageTreeNode_or_Page::Decoded() {
    if (!decodedOnce) {
        const Platform::Image::ImageResult result = file.DecodeFrame(frameIndex, decoded);
        if (!result) {
            throw std::runtime_error("page " + std::to_string(pageNumber) +
                                     " cannot be decoded: " + result.message);
        }
        // Set only after success, so a failed decoding is tried again, and reported again, on the
        // next call.
        decodedOnce = true;
    }
    return decoded;
}

} // namespace Vantrel::QST
