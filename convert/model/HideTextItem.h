#pragma once

#include "convert/model/S_FixedPosSize_TextItem.h"

namespace Vantrel::QST {

// Where hidden leaders and underscore runs are put so that no geometric test finds them.
inline constexpr float kOffPageCoordinate = -100000.0F;

// Hides an item: every consumer skips it, and it no longer counts as selected.
inline void HideTextItem(S_FixedPosSize_TextItem& item) {
    item.empty = 1;
    item.selected = 0;
}

// Moves an item's box off the page (left, right, inkEnd, baseline and top).
inline void MoveTextItemOffPage(S_FixedPosSize_TextItem& item) {
    item.left = item.right = item.inkEnd = kOffPageCoordinate;
    item.baseline = item.top = kOffPageCoordinate;
}

} // namespace Vantrel::QST
