#pragma once

#include "writers/document/RtfPictureShape.h"

#include <optional>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class S_FixedPosSize_TextItem;
struct S_PDF_Limits;

// The picture of one picture item as an RTF picture: EncodeItemPicture (the item decoded as it
// is drawn, JPEG when opaque, PNG when it keeps transparency). Nullopt when the item has no
// record, the record gives no pixels, or the encoder fails: such an item writes no shape.
// `limits` bounds the decoding.
[[nodiscard]] std::optional<S_RtfPicture>
EncodePlacedImage(C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject,
                  const S_FixedPosSize_TextItem& item,
                  bool downsample,
                  const S_PDF_Limits& limits);

} // namespace Vantrel::QST
