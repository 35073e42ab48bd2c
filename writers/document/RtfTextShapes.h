#pragma once

#include <cstdint>
#include <optional>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_EmitterContext;

// The drawing shapes that carry one text item on their own, placed on the page: a text box
// (a drop cap, a header or footer line, upright or turned text) and a WordArt shape (text at
// any other angle). Positions are twips from the page's top left corner. Each shape is one
// balanced group; the text inside is escaped like every run. One thread; throws only
// std::bad_alloc.

struct S_ShapeBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// A text box without line or fill holding the item's text at line spacing `lineSpacingTwips`,
// fitted to `widthRatio` percent; `shapeNumber` is both its z-order and its id; a turned item
// (90 or 270 degrees) flows its text up or down. The next run names its font again.
// With `textSizePt` the text is written in its first character's face at that size: the page
// model keeps the advances of turned glyphs as their sizes, so a turned run takes its size
// from its glyphs' height instead.
void WriteRtfTextBoxShape(S_EmitterContext& context,
                          const S_ShapeBox& box,
                          std::int32_t shapeNumber,
                          std::int32_t lineSpacingTwips,
                          double widthRatio,
                          bool behindText,
                          S_FixedPosSize_TextItem& item,
                          std::optional<double> textSizePt = std::nullopt);

// A WordArt shape of the item's text at the item's rotation, filled in its colour; nothing for
// an item without characters.
void WriteRtfWordArtShape(S_EmitterContext& context,
                          const S_ShapeBox& box,
                          const S_FixedPosSize_TextItem& item);

} // namespace Vantrel::QST
