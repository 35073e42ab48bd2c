#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Fills the page's bounds table for the table (or paragraph run) that starts at `first` in the
// result list: the run goes on along `next` while the items keep first's textLine and lineGroup
// (hidden items are passed over). Records the overall and per-column edges, the number of rows
// (changes of row along the run), the highest column and the baseline distance from each row to
// the one before it (0 for the first). Columns beyond 999 and rows beyond 1000 are not stored;
// the page then reports once that it went past the table.
void ComputeTableBounds(S_FixedPosSize_PageContent& pageContent,
                        const S_FixedPosSize_TextItem& first);

} // namespace Vantrel::QST
