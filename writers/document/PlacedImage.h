#pragma once

#include "writers/document/RtfPictureShape.h"

#include <cstdint>
#include <optional>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class C_RtfOutput;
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

// What writing a page's picture items needs, borrowed from the layout writer for one page: the
// output, the page object the items' images are found through, the decoding settings, the
// run's shape counter (the next \shplid, which grows with every shape written) and the count
// of items whose picture could not be made.
struct S_PlacedImages {
    C_RtfOutput& rtf;
    C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject;
    bool downsample;
    const S_PDF_Limits& limits;
    std::int32_t& shapeCounter;
    std::int32_t missing = 0;
};

// Writes one picture item as a picture shape at its box on the page, anchored to the page, or,
// with `paragraphOffsetTwips`, to the paragraph it stands in, whose top lies that far below the
// page's top. An item whose picture cannot be made writes nothing and counts as missing.
void WritePlacedImage(S_PlacedImages& images,
                      const S_FixedPosSize_TextItem& item,
                      std::optional<std::int32_t> paragraphOffsetTwips);

} // namespace Vantrel::QST
