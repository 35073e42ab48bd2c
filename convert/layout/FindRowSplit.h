#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace Vantrel::QST {

class C_FlowColumns;
class S_FixedPosSize_TextItem;
struct S_FlowContext;

// The row from which a column of a flow block that is wide enough for two (its left and the next
// column's left more than twice the least width plus 20 twips apart; for the last column, wider
// than twice the least width) splits into two or more sub-columns, each at least the least width
// wide, that carry on with more than 4 items per sub-column: the smallest such row after
// startRow over the given column (or all columns without one), or -1. A sub-column structure
// that an item spanning two of them breaks within 4 rows of its start does not count.
[[nodiscard]] std::int32_t FindRowSplit(const S_FlowContext& context,
                                        const C_FlowColumns& columns,
                                        std::span<S_FixedPosSize_TextItem* const> items,
                                        std::optional<std::size_t> column,
                                        std::int32_t startRow);

} // namespace Vantrel::QST
