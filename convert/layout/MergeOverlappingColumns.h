#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Within the run of result items from `first` up to (not including) `end`: while the items of a
// column reach (by their ink) past the left edge of an item of the next column and no row holds
// items of both, the next column and all after it move one column left. Columns are examined
// from 1 up to the page content's columnCount.
void MergeOverlappingColumns(S_FixedPosSize_PageContent& pageContent,
                             S_FixedPosSize_TextItem* first,
                             const S_FixedPosSize_TextItem* end);

} // namespace Vantrel::QST
