#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_FlowColumns;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// What AddFlowSection did.
enum class SectionAdded { Joined, Added, TableFull };

// Records a block's columns as a section of the page content: lefts 10 twips before the columns'
// first x, widths from there. With joinPrevious, a last section of the same column count whose
// columns line up with these (no column reaching within 20 twips into the next one of the
// other) is widened instead. TableFull, and nothing recorded, when the page already holds the
// most sections or the block too many columns.
SectionAdded AddFlowSection(S_FixedPosSize_PageContent& pageContent,
                            const C_FlowColumns& columns,
                            bool joinPrevious);

// The first and last item of a reordered range.
struct S_ItemRange {
    S_FixedPosSize_TextItem* first = nullptr;
    S_FixedPosSize_TextItem* last = nullptr;
};

// Relinks the result items first..last column by column (each column's items in their previous
// order) in place of the range, numbers them into the page content's last section and sets the
// flow marks: 1 the section's first item, 2 the first of a later column, 3 the last item, 6 the
// last item when it also starts its column. Each item's lookBack becomes the item that followed
// it before. `columnCount` bounds flowColumn; an item outside 1..columnCount counts as column 1.
S_ItemRange ApplySection(S_FixedPosSize_PageContent& pageContent,
                         S_FixedPosSize_TextItem& first,
                         S_FixedPosSize_TextItem& last,
                         std::int32_t columnCount);

} // namespace Vantrel::QST
