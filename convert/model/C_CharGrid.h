#pragma once

#include "convert/model/C_GridBands.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Vantrel::QST {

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
    // Bounds the grid's rows and columns, so its bands and their column bits stay within a few
    // MiB whatever the MediaBox; the marks take 10 bytes per glyph on top.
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
    // Before Classify a cell is found by looking through the marks: meant for tests.
    [[nodiscard]] std::int32_t GridWidth() const { return xCells; }
    [[nodiscard]] std::int32_t GridHeight() const { return yCells; }
    [[nodiscard]] std::uint8_t Cell(std::int32_t x, std::int32_t y) const;

  private:
    [[nodiscard]] static std::int32_t ToGrid(std::int64_t units, double axisScale) {
        if (axisScale == 1.0) {
            return static_cast<std::int32_t>(units);
        }
        return static_cast<std::int32_t>(std::floor(static_cast<double>(units) * axisScale));
    }
    [[nodiscard]] std::int32_t GridX(std::int64_t units) const { return ToGrid(units, xScale); }
    [[nodiscard]] std::int32_t GridY(std::int64_t units) const { return ToGrid(units, yScale); }
    // The longest stretch of empty lines a gutter run goes through, in rows.
    [[nodiscard]] std::int32_t LongestGap() const { return yCells / 25; }
    void MarkScaled(
        std::int32_t x, std::int32_t y, char16_t code, std::int32_t width, std::int32_t height);
    [[nodiscard]] bool GutterLeftOf(std::int32_t gx, std::int32_t gy, std::int32_t right) const;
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

// Here, so the builder's loop over a page's glyphs can inline it: most glyphs are marked
// unscaled, where the page is the grid and a mark needs no clamping (its end is at most
// kMaxAxis + 1, inside the spare cells).
inline void C_CharGrid::MarkGlyph(
    std::int32_t x, std::int32_t y, char16_t code, std::int32_t width, std::int32_t height) {
    assert(!bands && "marks go in before Classify");
    if (bands || x < 0 || y < 0 || width < 0 || height < 0 ||
        static_cast<std::int64_t>(x) + width > pageX ||
        static_cast<std::int64_t>(y) + height > pageY) {
        return;
    }
    if (!unscaled) {
        MarkScaled(x, y, code, width, height);
        return;
    }
    marks.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(x + width + 1),
                     static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(y + height + 1),
                     code == u' '});
}

// Here too, as the builder asks it once per glyph; most glyphs lie left of every gutter cell of
// their row, which the row index answers at once.
inline bool C_CharGrid::FollowsSpace(std::int32_t x, std::int32_t y) const {
    // Before Classify (or with nothing marked), and on some single-column pages, no cell is a
    // gutter.
    if (!anyGutter) {
        return false;
    }
    // Clamped first, so the steps below cannot overflow on a hostile coordinate.
    const std::int32_t gx = std::clamp(GridX(x), box.minX, box.maxX + 5);
    const std::int32_t gy = std::clamp(GridY(y), box.minY - 1, box.maxY - 1) + 1;
    const std::int32_t right = std::clamp(gx - 1, box.minX, box.maxX);
    if (right < firstGutterOfRow[static_cast<std::size_t>(gy - box.minY)]) {
        return false;
    }
    return GutterLeftOf(gx, gy, right);
}

} // namespace Vantrel::QST
