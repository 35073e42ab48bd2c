#pragma once

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class C_LayoutReporter;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// The drawing-order items of one cell (row, column), in drawing order.
struct S_CellItems {
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::vector<S_FixedPosSize_TextItem*> items;
};

// The visible analysed items of the page content's drawing-order list grouped by cell, cells in
// row-major order (rows 1 to maxRow, columns 1 to maxColumn); items whose row or column lies
// outside are left out (one log line). A cell keeps at most S_LayoutLimits::kMaxItemsPerCell items;
// the rest are left out and reported (message 56, once per reporter).
[[nodiscard]] std::vector<S_CellItems> GatherCells(S_FixedPosSize_PageContent& pageContent,
                                                   std::int32_t maxRow,
                                                   std::int32_t maxColumn,
                                                   C_LayoutReporter& reporter);

} // namespace Vantrel::QST
