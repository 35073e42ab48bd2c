#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class S_FixedPosSize_TextItem;
struct S_PDF_Limits;

// An encoded picture for a document part: JPEG or PNG bytes and its size in pixels.
struct S_EncodedPicture {
    enum class Format : std::uint8_t { Jpeg, Png };
    Format format = Format::Jpeg;
    std::string bytes; // empty: no picture
    std::int32_t widthPx = 0;
    std::int32_t heightPx = 0;
};

// The picture of one picture item (a graphic item of the page content) as it is drawn on the
// page, for the writers that place pictures: decoded from its own image record (looked up
// through the page by its object number, or the record the item borrows), only the part the
// page shows (the item's crop), a stencil mask painted in the item's colour on opaque white,
// reduced when `downsample` is on (large images averaged down in whole blocks), turned or
// mirrored as the item was drawn. Encoded as JPEG when it is opaque and as PNG when it keeps
// transparency (a soft mask); a plain grey or RGB JPEG shown whole and upright is taken as it
// is stored. Nullopt when the item has no record, the record gives no pixels, or the encoder
// fails: such an item gets no picture. `limits` bounds the decoding. One thread.
[[nodiscard]] std::optional<S_EncodedPicture>
EncodeItemPicture(C_Minimal_4_Conversion_PageTreeNode_or_Page* pageObject,
                  const S_FixedPosSize_TextItem& item,
                  bool downsample,
                  const S_PDF_Limits& limits);

} // namespace Vantrel::QST
