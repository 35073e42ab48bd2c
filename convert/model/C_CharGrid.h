#pragma once

#include "convert/model/C_GridBands.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A grid of one cell per page unit squared that finds the vertical gutters between text
// columns, so the text-item builder can start a new item at a glyph that follows a gutter even
// when it sits close to the previous glyph. Coordinates passed in are page units. An axis
// longer than kMaxAxis cells is scaled down (a coarser cell on that axis only), so a hostile
// MediaBox costs no more than a grid of kMaxAxis squared; the page is never refused. The cells
// are not stored one by one: marks are kept as boxes and Classify works on bands of equal rows
// with a bit per column (C_GridBands), as most rows of a page are empty lines or repeat the row
// above. Lives while one page's items are built; one thread.
class C_CharGrid {
  public:
    // Cell values.
    static constexpr std::uint8_t kEmpty = 0;
    static constexpr std::uint8_t kGlyph = 1;
    static constexpr std::uint8_t kGutter = 2;
    static constexpr std::uint8_t kEmptyLine = 3;
    static constexpr std::uint8_t kBlank = 10;
    // Spare rows and columns beyond the page, so a mark's end cell always lies inside.
    static constexpr std::int32_t kSpare = 5;
    // Bounds the rows and columns of every per-page structure: a few MiB per grid at most.
    static constexpr std::int32_t kMaxAxis = 4096;

    // The page's size in units; negative sizes count as 0.
    C_CharGrid(std::int32_t xCells, std::int32_t yCells);

    // Makes room for count marks at once (the page's glyphs), so marking does not regrow.
    void ReserveMarks(std::size_t count);
    // Marks a thin band for one glyph (blank cells for a space); ignored when it does not lie
    // wholly on the page, or after Classify.
    void MarkGlyph(
        std::int32_t x, std::int32_t y, char16_t code, std::int32_t width, std::int32_t height);
    // Turns blank columns and empty strips into gutter cells; run once, after the last mark.
    void Classify();
    // Whether a gutter lies within five cells left of (x, y + 1).
    [[nodiscard]] bool FollowsSpace(std::int32_t x, std::int32_t y) const;

    // The grid's own size and one cell, in grid cells (a scaled grid has fewer than page units).
    [[nodiscard]] std::int32_t GridWidth() const { return xCells; }
    [[nodiscard]] std::int32_t GridHeight() const { return yCells; }
    [[nodiscard]] std::uint8_t Cell(std::int32_t x, std::int32_t y) const;

  private:
    [[nodiscard]] static std::int32_t ToGrid(std::int64_t units, double axisScale);
    [[nodiscard]] std::int32_t GridX(std::int64_t units) const { return ToGrid(units, xScale); }
    [[nodiscard]] std::int32_t GridY(std::int64_t units) const { return ToGrid(units, yScale); }
    [[nodiscard]] std::uint8_t MarkedCell(std::int32_t x, std::int32_t y) const;
    [[nodiscard]] std::uint8_t ClassifiedCell(std::int32_t x, std::int32_t y) const;
    void DropLongBlankRuns();
    void FindGutters();
    void IndexGutterRows();

    std::int32_t pageX = 0;
    std::int32_t pageY = 0;
    // Grid cells per page unit on each axis: 1 unless that axis is longer than kMaxAxis.
    double xScale = 1.0;
    double yScale = 1.0;
    bool unscaled = true;
    std::int32_t xCells = 0;
    std::int32_t yCells = 0;
    // The box the marks cover, from Classify on. Without marks it is empty, except on a grid of
    // no cells, where it is the one cell (0, 0) and Classify makes that an empty line.
    S_GridBox box;
    std::vector<S_GridMark> marks;    // in drawing order, until Classify
    std::optional<C_GridBands> bands; // from Classify on
    bool anyGutter = false;
    // Per row of the box, its leftmost gutter cell's column; built only when there is one.
    std::vector<std::int32_t> firstGutterOfRow;
};
