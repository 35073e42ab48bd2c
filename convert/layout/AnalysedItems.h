#pragma once

#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// The analysed items of a list that show text (IsVisibleAnalysedItem), in list order. The walk
// ends after as many steps as the page content owns items, so a list that was linked into a
// ring cannot hold the analysis.
[[nodiscard]] std::vector<S_FixedPosSize_TextItem*>
AnalysedItemsOf(const S_FixedPosSize_PageContent& pageContent, S_FixedPosSize_TextItem* head);

} // namespace Vantrel::QST
