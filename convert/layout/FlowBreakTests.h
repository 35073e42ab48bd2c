#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_FlowBlock;

// The block-break tests of the flow grouping's scan, for the item t after the block's last
// placed item p.

// t breaks with p; an item much larger than p on p's row is also tested against the up to 4
// analysed items before p (a raised heading after small text).
[[nodiscard]] bool BreaksWithPrevious(const S_FixedPosSize_TextItem& t,
                                      const S_FixedPosSize_TextItem& p);

// t breaks with the analysed item before p when that one shares p's row.
[[nodiscard]] bool BreaksWithItemBeforePrevious(const S_FixedPosSize_TextItem& t,
                                                const S_FixedPosSize_TextItem& p);

// Any of the 4 analysed items after t breaks with p.
[[nodiscard]] bool NextItemsBreakWith(const S_FixedPosSize_TextItem& t,
                                      const S_FixedPosSize_TextItem& p);

// In the block's first row: t is a larger heading word (more than one character, not a dash,
// more than 1.25 times the size of its row's first item) that nothing before the block leads
// into.
[[nodiscard]] bool IsFirstRowHeading(const S_FlowBlock& block, const S_FixedPosSize_TextItem& t);

// t and `other` are lines of one type size (within 1.5 points) in different rows: when they
// break, it is only because they stand side by side overlapping in height, as the lines of
// neighbouring columns do when paragraph spacing shifts one column's baselines against the
// other's. Such a break shows that the two columns are apart; it is no heading.
[[nodiscard]] bool IsNeighbourLineBreak(const S_FixedPosSize_TextItem& t,
                                        const S_FixedPosSize_TextItem& other);

// The analysed item before `item` in the list, or null (a bounded walk).
[[nodiscard]] const S_FixedPosSize_TextItem* AnalysedBefore(const S_FixedPosSize_TextItem& item);

} // namespace Vantrel::QST
