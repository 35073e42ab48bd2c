#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Rebuilds the page content's result list from its drawing-order items: one item per cell (row,
// column) in row-major order, the items of a cell merged left to right. Returns the new head.
[[nodiscard]] S_FixedPosSize_TextItem* BuildCells(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
