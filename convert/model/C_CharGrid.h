#pragma once

#include <cstdint>
#include <vector>

// A byte grid over one page that finds the vertical gutters between text columns, so the
// text-item builder can start a new item at a glyph that follows a gutter even when it sits close
// to the previous glyph. Coordinates passed in are page units. One byte per unit squared would
// make a hostile MediaBox cost gigabytes, so an axis longer than kMaxAxis cells is scaled down
// (a coarser cell on that axis only); the page is never refused. Lives while one page's items are
// built.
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
    // At most about 16 MiB per grid.
    static constexpr std::int32_t kMaxAxis = 4096;

    // The page's size in units; negative sizes count as 0.
    C_CharGrid(std::int32_t xCells, std::int32_t yCells);

    // Marks a thin band for one glyph; ignored when it does not lie wholly on the page.
    void MarkGlyph(
        std::int32_t x, std::int32_t y, char16_t code, std::int32_t width, std::int32_t height);
    // Turns blank columns and empty strips into gutter cells; run once after every mark.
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
    std::uint8_t& At(std::int32_t x, std::int32_t y);
    [[nodiscard]] std::uint8_t* Column(std::int32_t x);
    // The first y from y on (up to maxY) whose cell holds value; maxY + 1 when none does.
    [[nodiscard]] std::int32_t FindInColumn(std::int32_t x, std::int32_t y, std::uint8_t value);
    void MarkEmptyScanLines();
    void DropLongBlankRuns();
    void FindGutters();
    void SetRun(std::int32_t x,
                std::int32_t yFrom,
                std::int32_t yTo,
                std::uint8_t value,
                bool keepGlyphAndLine);

    std::int32_t pageX = 0;
    std::int32_t pageY = 0;
    // Grid cells per page unit on each axis: 1 unless that axis is longer than kMaxAxis.
    double xScale = 1.0;
    double yScale = 1.0;
    std::int32_t xCells = 0;
    std::int32_t yCells = 0;
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
    std::vector<std::uint8_t> cells; // [x][y], xCells + kSpare rows of yCells + kSpare bytes
};
