/*
 * Writes a picture item as an RTF shape made from the item's own image. WritePlacedImage gets the
 * picture from EncodePlacedImage, places it at the item's box and records the outcome in
 * S_PlacedImages: a call that returns raises either shapeCounter or missing by one, not both.
 */
#include "writers/document/PlacedImage.h"

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "pdf/render/images/EncodeItemPicture.h"

#include <algorithm>

namespace Vantrel::QST {

std::optional<S_RtfPicture>
EncodePlacedImage(C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject,
                  const S_FixedPosSize_TextItem& item,
                  bool downsample,
                  const S_PDF_Limits& limits) {
    std::optional<S_EncodedPicture> encoded =
        EncodeItemPicture(pageObject, item, downsample, limits);
    if (!encoded) {
        return std::nullopt;
    }
    S_RtfPicture picture;
    // Whatever is not PNG is labelled JPEG, so a further encoder format would need its own case
    // here.
    picture.format = encoded->format == S_EncodedPicture::Format::Png ? S_RtfPicture::Format::Png
                                                                      : S_RtfPicture::Format::Jpeg;
    // Moving hands over the buffer without copying the image data; encoded->bytes must not be
    // relied on afterwards.
    picture.bytes = std::move(encoded->bytes);
    picture.widthPx = encoded->widthPx;
    picture.heightPx = encoded->heightPx;
    return picture;
}

void WritePlacedImage(S_PlacedImages& images,
                      const S_FixedPosSize_TextItem& item,
                      std::optional<std::int32_t> paragraphOffsetTwips) {
    const std::optional<S_RtfPicture> picture =
        EncodePlacedImage(images.pageObject, item, images.downsample, images.limits);
    S_TwipsBox box = TwipsBoxOf(item.left, item.top, item.right, item.baseline);
    if (paragraphOffsetTwips) {
        // Within int32: the box is bounded far inside it and so is the offset.
        box.top -= *paragraphOffsetTwips;
        box.bottom -= *paragraphOffsetTwips;
    }
    // The picture is tested first, so an empty optional is not dereferenced. A shape that the
    // writer refuses counts as missing too, and its id stays free for the next item.
    if (!picture || !WriteRtfPictureShape(images.rtf, *picture, box, item.zStamp,
                                          images.shapeCounter, paragraphOffsetTwips.has_value())) {
        ++images.missing;
        return;
    }
    ++images.shapeCounter;
}

} // namespace Vantrel::QST
