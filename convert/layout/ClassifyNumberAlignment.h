#pragma once

#include <span>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Gives each analysed table-line item its alignKind: 2 (centre) for running text; for a number,
// 1 (left) when more of its group's items share its left edge than its centre or right edge,
// 3 (right) when more share its right edge, else 2; 0 for every other item. Each item's
// lineGroup is taken from its line again. Counts into temporary alignment histograms, which are
// freed again before it returns; groups beyond the page content's column-tree table stay 0.
void ClassifyNumberAlignment(S_FixedPosSize_PageContent& pageContent,
                             std::span<S_FixedPosSize_TextItem* const> items);

} // namespace Vantrel::QST
