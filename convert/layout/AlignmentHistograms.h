#pragma once

#include "convert/layout/PositionHistogram.h"
#include "convert/model/PageAnalysisTree.h"

#include <cstdint>
#include <memory>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// The column histograms of one table group of a page: where its items' left edges, centres and
// right edges fall. After the column search the left histogram holds the group's column
// boundaries. Owned by the page content (its column tree of the group). One thread.
struct AlignmentHistograms final : PageAnalysisTree {
    std::unique_ptr<PositionHistogram> left = std::make_unique<PositionHistogram>();
    std::unique_ptr<PositionHistogram> centre = std::make_unique<PositionHistogram>();
    std::unique_ptr<PositionHistogram> right = std::make_unique<PositionHistogram>();
    // The group is running text inside a table (from the item that made the histograms).
    std::uint8_t runningText = 0;
};

// Counts one item into a column histogram at the x key: count 1, extents from its top to its
// baseline, with the number flag given.
void CountIntoColumnHistogram(PositionHistogram& histogram,
                              std::int32_t key,
                              const S_FixedPosSize_TextItem& item,
                              std::uint8_t numberFlag);

} // namespace Vantrel::QST
