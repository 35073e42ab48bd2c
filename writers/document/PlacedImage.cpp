#include "writers/document/PlacedImage.h"

#include "pdf/render/images/EncodeItemPicture.h"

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
    picture.format = encoded->format == S_EncodedPicture::Format::Png ? S_RtfPicture::Format::Png
                                                                      : S_RtfPicture::Format::Jpeg;
    picture.bytes = std::move(encoded->bytes);
    picture.widthPx = encoded->widthPx;
    picture.heightPx = encoded->heightPx;
    return picture;
}

} // namespace Vantrel::QST
