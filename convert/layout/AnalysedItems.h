#pragma once

#include <cstddef>
#include <vector>

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Whether the layout analysis places the item: it lies in the user's selection, is not a
// picture and is not hidden (every consumer skips hidden items).
[[nodiscard]] bool IsAnalysedItem(const S_FixedPosSize_TextItem& item);

// The analysed items of a list, in list order. The walk ends after as many steps as the page
// content owns items, so a list that was linked into a ring cannot hold the analysis.
[[nodiscard]] std::vector<S_FixedPosSize_TextItem*>
AnalysedItemsOf(const S_FixedPosSize_PageContent& pageContent, S_FixedPosSize_TextItem* head);
