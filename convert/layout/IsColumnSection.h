#pragma once

#include <span>

namespace Vantrel::QST {

class C_FlowColumns;
class S_FixedPosSize_TextItem;
struct S_FlowContext;

// Whether a flow block's columns make a section of newspaper columns, simplifying them on the
// way (the block's columns and its items' flowColumn change even when the answer is no): no
// gap wider than an inch (1440 twips), narrow columns joined to a neighbour, every column
// reading as running text (wide enough items on most of its rows, few numbers), with one
// exception for a last column or one of two, and columns of similar height. `items` are the
// block's items in list order.
[[nodiscard]] bool IsColumnSection(const S_FlowContext& context,
                                   C_FlowColumns& columns,
                                   std::span<S_FixedPosSize_TextItem* const> items);

} // namespace Vantrel::QST
