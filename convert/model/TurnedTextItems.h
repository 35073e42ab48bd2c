#pragma once

#include "convert/model/PageGeometry.h"

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// A run of text drawn turned (angle above 0) that finishing closed and hid from the upright
// text flow, where the layout writers place it as a shape of its own; it still holds its
// characters.
[[nodiscard]] bool IsTurnedTextItem(const S_FixedPosSize_TextItem& item);

// The bounds, in page units, of the part of an item's run from `from` to `to` (distances along
// its baseline from its left end) by its height across the baseline, with a quarter of that
// height below it for descenders, turned by the item's angle (counter-clockwise, y down).
[[nodiscard]] S_PageRect
TurnedRunBounds(const S_FixedPosSize_TextItem& item, double from, double to);
// Where character `index` of an item starts along its baseline, from the item's left end; the
// whole run's length along its baseline.
[[nodiscard]] double DistanceAlong(const S_FixedPosSize_TextItem& item, std::size_t index);
[[nodiscard]] double RunLength(const S_FixedPosSize_TextItem& item);
// The run's height across its baseline.
[[nodiscard]] double RunHeight(const S_FixedPosSize_TextItem& item);

// For the writers that read a page as rows and columns of text and place no shapes (plain
// text, HTML, the Text method's RTF): every turned run becomes a visible item lying upright
// over the box its turned run covers, its characters in their reading order, so its words are
// read where the page shows them instead of being lost. Runs made visible keep their angle.
// Bounded by the content's item count.
void ShowTurnedItems(S_FixedPosSize_PageContent& content);

} // namespace Vantrel::QST
