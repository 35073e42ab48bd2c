#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// For the flow layout: puts the columns of items that share a row and a line group into their
// left-to-right order, by one pass over the ordered pairs of such items (drawing order): a later
// item to the right of an earlier one with a lower column swaps columns with it. This is not a
// full sort; a row of more than S_LayoutLimits::kMaxItemsPerOrderedRow items, whose pairs could
// not all be visited, is sorted by left instead.
void OrderColumnsInRow(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
