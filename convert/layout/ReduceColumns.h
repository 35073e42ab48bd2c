#pragma once

#include <span>

namespace Vantrel::QST {

class C_FlowColumns;
class S_FixedPosSize_TextItem;
struct S_FlowContext;

// Joins every column of a flow block narrower than the least column width into a neighbour while
// two or more columns remain: into the narrower neighbour when the column is at least 100 twips
// wide, else across the smaller gap. A vertical rule over the block's first or last row between
// the two columns forbids a join, and so does a heading pair (with usePairs, for columns of at
// least 61 twips). `items` are the block's items in list order (their flowColumn is renumbered).
void ReduceColumns(const S_FlowContext& context,
                   C_FlowColumns& columns,
                   std::span<S_FixedPosSize_TextItem* const> items,
                   bool usePairs);

} // namespace Vantrel::QST
