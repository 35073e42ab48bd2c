#pragma once

#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_EmitterContext;

// Whether an item is graphic text: text the page drew turned (rotation above 0), which the
// text extraction hides from the analysis and the emitters. Header and footer band items are
// written by the bands and never count.
[[nodiscard]] bool IsGraphicTextItem(const S_FixedPosSize_TextItem& item);

// Writes every graphic-text item of the page's drawing-order list from `first` as a shape at
// its place on the page: upright and quarter-turned text as a text box, text at any other
// angle as a WordArt shape. Returns the number of shapes written. A rotation of 500 or more is
// taken as unturned; one within ±360 is brought into 0..360 and stored back in the item.
std::int32_t WriteGraphicTextShapes(S_EmitterContext& context, S_FixedPosSize_TextItem* first);

} // namespace Vantrel::QST
