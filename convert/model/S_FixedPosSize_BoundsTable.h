#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace Vantrel::QST {

// The bounds table of a page content: per result column the longest text, and for the table
// being written its overall and per-column edges, row count, highest column and row gaps, in
// page units. The layout analysis fills it and the writers read it. Columns and rows are 0 to 999;
// a write beyond them is not stored and sets `overflowed`, so a hostile page degrades (the caller
// reports it) instead of writing past the table. One thread.
class S_FixedPosSize_BoundsTable {
  public:
    static constexpr int kColumns = 1000;
    static constexpr int kRows = 1000;

    // Zeroes the column text lengths (what the page content's constructor does).
    S_FixedPosSize_BoundsTable();

    // Sets every edge to its start value (lefts and tops 100000, bottoms and rights -100000) and
    // the row count, highest column and overflow flag to 0; the text lengths and
    // overflowReported stay.
    void ResetTable();

    // Raises the column's longest text length; never lowers it.
    void RaiseColumnTextLength(int column, std::int32_t length);
    [[nodiscard]] std::int32_t ColumnTextLength(int column) const;

    // Takes one item's box into the table's and its column's edges.
    void AddItemBox(int column, float left, float top, float right, float baseline);
    // Stores the baseline distance of row `row` of the table and makes the row count row + 1.
    void SetRowGap(int row, float gap);

    // Per-column edges; nullopt for a column outside 0 to 999.
    [[nodiscard]] std::optional<float> ColumnLeft(int column) const;
    [[nodiscard]] std::optional<float> ColumnBottom(int column) const;
    [[nodiscard]] std::optional<float> ColumnRight(int column) const;
    [[nodiscard]] std::optional<float> ColumnTop(int column) const;
    [[nodiscard]] std::optional<float> RowGap(int row) const;

    float tableLeft = 100000.0F;
    float tableBottom = -100000.0F;
    float tableRight = -100000.0F;
    float tableTop = 100000.0F;
    std::int32_t rowCount = 0;
    std::int32_t maxColumn = 0;
    // A column or row beyond the table was met since the last ResetTable.
    bool overflowed = false;
    // The page has been told about an overflow. ResetTable keeps it, so that the tables of one
    // page report once between them.
    bool overflowReported = false;

  private:
    [[nodiscard]] bool ValidColumn(int column);

    std::array<std::int32_t, kColumns> columnTextLength{};
    std::array<float, kColumns> columnLeft{};
    std::array<float, kColumns> columnBottom{};
    std::array<float, kColumns> columnRight{};
    std::array<float, kColumns> columnTop{};
    std::array<float, kRows> rowGap{};
};

} // namespace Vantrel::QST
