#pragma once

#include <cstddef>
#include <cstdint>

namespace Vantrel::QST {

// Bounds of the layout analysis that the page content's own tables do not already hold (its
// sections, column trees and bounds table carry theirs). A page that would pass one degrades,
// with one report per page, instead of growing without end.
struct S_LayoutLimits {
    // Items one cell keeps; the rest are left out of it.
    static constexpr std::int32_t kMaxItemsPerCell = 1000;
    // Items of one row and line group that the flow layout orders pair by pair (16 million pairs
    // at most); a longer row is sorted by left instead.
    static constexpr std::size_t kMaxItemsPerOrderedRow = 4096;
    // Pictures the flow grouping looks at as holding columns' places: a page's pictures across
    // columns are a handful, and the test runs at every row of a one-column block. The rest are
    // passed over quietly; their columns' text is then read as without a picture.
    static constexpr std::size_t kMaxFlowPictures = 256;
};

} // namespace Vantrel::QST
