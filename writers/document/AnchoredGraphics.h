#pragma once

#include "writers/document/C_VectorShapeWriter.h"
#include "writers/document/PagePictures.h"
#include "writers/document/PlacedImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_EmitterContext;

// How far below the page's top (twips) the paragraph lies that the writing stands in: where
// the flow text before its last step reached, plus the space its line took from the gap
// before it, plus the top margin; before the page's first block, the top margin alone. A
// shape anchored to that paragraph is placed from there.
[[nodiscard]] std::int32_t ParagraphOffsetTwips(const S_EmitterContext& context);

// Moves the picture items at the head of a page's result list among its text items: each
// goes before the first item from the first text item on whose top lies below the picture's
// top and that does not continue a column zone (an item of a zone other than the zone's
// first), or to the end of the list when there is none; a list without text items keeps its
// order. Reads at most `budget` items. Returns the list's new head.
[[nodiscard]] S_FixedPosSize_TextItem* MoveGraphicItemsAmongText(S_FixedPosSize_TextItem* first,
                                                                 std::size_t budget);

// The pictures and drawings of one page anchored to the paragraphs of its text (the Standard
// method with bAnchorGraphicsToPar): each goes into the paragraph the writing has reached when
// it passes the graphic's place and is placed from that paragraph's top, so that it moves with
// the text when a reader's lines take more or less room than the page's did.
//  - region pictures cut out of the page drawn on pixels, by top then left: before the first
//    text item below their top;
//  - picture items (placed images), which MoveGraphicItemsAmongText put among the text: where
//    they stand in the list;
//  - drawings, in bands down the page (C_VectorShapeWriter::ArrangeInBands): a band once the
//    text reaches within 100 twips of its top, and the drawings painted before a placed image
//    ahead of it.
// Once the page has a positioned frame (a line at its foot), whose paragraph may be the one
// open, what follows is placed from the page instead. Whatever the text never reaches goes
// out at Finish. Borrows the output and the page through
// `images`; one page, one thread; throws only std::bad_alloc.
class C_AnchoredGraphics {
  public:
    // `placedImages`: the page's picture items are written from their own images (a page
    // without region pictures).
    C_AnchoredGraphics(std::vector<S_PagePicture> regionPictures,
                       bool placedImages,
                       std::optional<C_VectorShapeWriter> shapes,
                       S_PlacedImages images);

    // Before the page's item `item` is written (at most `budget` items read ahead): the region
    // pictures that lie above the next text item from `item` on. A picture item is written
    // here, as a placed image: true, the item is done.
    bool BeforeItem(const S_EmitterContext& context,
                    const S_FixedPosSize_TextItem& item,
                    std::size_t budget);
    // After each block of text: the drawings the text has reached.
    void AfterBlock(const S_EmitterContext& context);
    // At the end of the page's items: every region picture and drawing left.
    void Finish(const S_EmitterContext& context);
    // The picture items whose pictures could not be made.
    [[nodiscard]] std::int32_t Missing() const { return images.missing; }

  private:
    void WriteRegionsAbove(const S_EmitterContext& context, std::optional<double> topPt);

    std::vector<S_PagePicture> regions;
    std::size_t nextRegion = 0;
    bool placedImages = false;
    std::optional<C_VectorShapeWriter> shapes;
    S_PlacedImages images;
};

} // namespace Vantrel::QST
