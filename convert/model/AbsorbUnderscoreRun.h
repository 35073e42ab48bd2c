#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// Hides the run of underscore items that ends at (x, y), page units: starting at `item` and
// walking back along lookBack, each item whose ink ends within 1 of x on the baseline y (within
// 1) and that holds only `code` is hidden and moved off the page; the walk goes on from its left.
void AbsorbUnderscoreRun(S_FixedPosSize_TextItem* item, char16_t code, float x, float y);

} // namespace Vantrel::QST
