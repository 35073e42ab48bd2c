/*
 * Gathers the smallest and greatest edges of item boxes, per column and for the whole table,
 * together with row gaps and the longest text per column. Edges start inverted, so the first box
 * within those start values replaces them. Call ResetTable between tables, or the edges of the
 * last one mix into the next.
 */
#include "convert/model/S_FixedPosSize_BoundsTable.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Empty means only that the index is out of range: a cell never written still gives its start
// value, such as 100000 for a left edge.
template <typename Array> std::optional<float> CellAt(const Array& cells, int index) {
    if (index < 0 || index >= static_cast<int>(cells.size())) {
        return std::nullopt;
    }
    return cells[static_cast<std::size_t>(index)];
}

} // namespace

S_FixedPosSize_BoundsTable::S_FixedPosSize_BoundsTable() {
    // The edge arrays are zeroed by their initialisers, and a minimum starting at 0 would ignore
    // every positive left or top.
    ResetTable();
}

void S_FixedPosSize_BoundsTable::ResetTable() {
    tableLeft = tableTop = 100000.0F;
    tableBottom = tableRight = -100000.0F;
    columnLeft.fill(100000.0F);
    columnTop.fill(100000.0F);
    columnBottom.fill(-100000.0F);
    columnRight.fill(-100000.0F);
    rowGap.fill(0.0F);
    rowCount = 0;
    maxColumn = 0;
    overflowed = false;
}

bool S_FixedPosSize_BoundsTable::ValidColumn(int column) {
    if (column >= 0 && column < kColumns) {
        return true;
    }
    overflowed = true;
    return false;
}

void S_FixedPosSize_BoundsTable::RaiseColumnTextLength(int column, std::int32_t length) {
    if (!ValidColumn(column)) {
        return;
    }
    auto& cell = columnTextLength[static_cast<std::size_t>(column)];
    cell = std::max(cell, length);
}

std::int32_t S_FixedPosSize_BoundsTable::ColumnTextLength(int column) const {
    // Tested here and not through ValidColumn, which would record an overflow for a mere read.
    if (column < 0 || column >= kColumns) {
        return 0;
    }
    return columnTextLength[static_cast<std::size_t>(column)];
}

void S_FixedPosSize_BoundsTable::AddItemBox(
    int column, float left, float top, float right, float baseline) {
    // The overall edges and maxColumn are taken before the column check, so an item in column 1000
    // still widens the table and leaves maxColumn at 1000, a column whose edges read as nullopt.
    tableLeft = std::min(tableLeft, left);
    tableTop = std::min(tableTop, top);
    tableRight = std::max(tableRight, right);
    tableBottom = std::max(tableBottom, baseline);
    maxColumn = std::max(maxColumn, column);
    if (!ValidColumn(column)) {
        return;
    }
    const auto c = static_cast<std::size_t>(column);
    columnLeft[c] = std::min(columnLeft[c], left);
    columnTop[c] = std::min(columnTop[c], top);
    columnRight[c] = std::max(columnRight[c], right);
    columnBottom[c] = std::max(columnBottom[c], baseline);
}

void S_FixedPosSize_BoundsTable::SetRowGap(int row, float gap) {
    if (row < 0 || row >= kRows) {
        overflowed = true;
        return;
    }
    rowGap[static_cast<std::size_t>(row)] = gap;
    // Rows may come in any order: row 4 then row 2 leaves the count at 5, and a skipped row keeps
    // a gap of 0.
    rowCount = std::max(rowCount, row + 1);
}

std::optional<float> S_FixedPosSize_BoundsTable::ColumnLeft(int column) const {
    return CellAt(columnLeft, column);
}
std::optional<float> S_FixedPosSize_BoundsTable::ColumnBottom(int column) const {
    return CellAt(columnBottom, column);
}
std::optional<float> S_FixedPosSize_BoundsTable::ColumnRight(int column) const {
    return CellAt(columnRight, column);
}
std::optional<float> S_FixedPosSize_BoundsTable::ColumnTop(int column) const {
    return CellAt(columnTop, column);
}
std::optional<float> S_FixedPosSize_BoundsTable::RowGap(int row) const {
    return CellAt(rowGap, row);
}

} // namespace Vantrel::QST
