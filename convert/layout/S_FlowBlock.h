#pragma once

#include "convert/layout/C_FlowColumns.h"
#include "convert/layout/FlowPictures.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// The candidate block of the flow grouping: consecutive rows of the result list whose items the
// scan has placed into columns so far, with what the scan has learnt about them. Items are
// borrowed from the page content. One thread.
struct S_FlowBlock {
    S_FixedPosSize_TextItem* first = nullptr; // first list item of the block
    std::int32_t firstRow = -1;
    C_FlowColumns columns;
    std::vector<S_FixedPosSize_TextItem*> items; // placed items, in list order
    std::size_t rowItemsStart = 0;               // index in items of the current row's first
    std::vector<S_FixedPosSize_TextItem*> previousRowItems;
    S_FixedPosSize_TextItem* rowFirst = nullptr; // first list item of the current row
    std::int32_t currentRow = -1;
    std::int32_t rows = 0;    // rows placed, the current one included
    std::int32_t cutRow = -1; // where FindRowSplit says the block must be cut, -1 unknown
    bool restarted = false;   // the scan went back to the first item once for the cut row
    bool validated = false;   // IsColumnSection accepted the block
    bool hadBreak = false;    // a block break was recorded
    // A heading pair was recorded other than between two neighbouring columns' lines (see
    // IsNeighbourLineBreak), and how many times such lines broke with each other.
    bool headingPair = false;
    std::size_t neighbourBreaks = 0;
    bool inserted = false; // a column was inserted before others
    // The analysed item just before the block (the last item of the row before it), or null.
    const S_FixedPosSize_TextItem* beforeBlock = nullptr;
    // A picture beside the block's first row, which holds the place of the columns it spans.
    std::optional<S_FlowPicture> picture;

    [[nodiscard]] S_FixedPosSize_TextItem* Last() const {
        return items.empty() ? nullptr : items.back();
    }
};

} // namespace Vantrel::QST
