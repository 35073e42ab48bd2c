#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::QST {

// One glyph's mark in grid cells: the box from (x0, y0) to (x1, y1), both ends inclusive.
struct S_GridMark {
    std::uint16_t x0 = 0;
    std::uint16_t x1 = 0;
    std::uint16_t y0 = 0;
    std::uint16_t y1 = 0;
    bool blank = false;
};

// The box of cells that a character grid's marks cover, both ends inclusive.
struct S_GridBox {
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
};

// The rows of a character grid's used box grouped into bands, so the grid's rules can work a
// band at a time instead of a row at a time: a text band is a run of rows that the same marks
// cover (so equal cell by cell) holding a glyph cell; the rows between two text bands, with no
// glyph cell, form one empty-line band. Each band keeps one bit per column in three planes:
// glyph cells, blank cells and gutter cells. Built once from a page's marks in drawing order (a
// later mark overwrites an earlier one); marks must lie inside the box and the columns. The
// bands and planes never outgrow the grid they stand for. One thread.
class C_GridBands {
  public:
    struct Band {
        std::int32_t firstRow = 0;
        std::int32_t rows = 0;
        std::int32_t emptyBefore = 0; // empty-line bands above this one
        bool text = false;
    };
    enum class Plane { Glyph, Blank, Gutter };

    C_GridBands(std::span<const S_GridMark> marks, const S_GridBox& box, std::int32_t columns);

    [[nodiscard]] std::span<const Band> Bands() const { return bands; }
    // The band of row y, which must lie in the box.
    [[nodiscard]] std::size_t BandOfRow(std::int32_t y) const {
        return static_cast<std::size_t>(bandOfRow[static_cast<std::size_t>(y - firstRow)]);
    }
    [[nodiscard]] std::int32_t EmptyBands() const { return emptyBands; }
    [[nodiscard]] std::size_t Words() const { return words; }
    [[nodiscard]] std::span<std::uint64_t> Bits(std::size_t band, Plane plane) {
        return std::span<std::uint64_t>(bits).subspan(Offset(band, plane), words);
    }
    [[nodiscard]] std::span<const std::uint64_t> Bits(std::size_t band, Plane plane) const {
        return std::span<const std::uint64_t>(bits).subspan(Offset(band, plane), words);
    }

  private:
    [[nodiscard]] std::size_t Offset(std::size_t band, Plane plane) const {
        return (band * 3 + static_cast<std::size_t>(plane)) * words;
    }
    void SplitRows(std::span<const S_GridMark> marks, std::int32_t lastRow);
    void Paint(std::span<const S_GridMark> marks);
    void JoinEmptyLines();

    std::int32_t firstRow;
    std::size_t words;
    std::vector<Band> bands;
    std::vector<std::int32_t> bandOfRow; // from the box's first row to its last
    std::int32_t emptyBands = 0;
    std::vector<std::uint64_t> bits; // per band, the three planes in Plane's order
};

} // namespace Vantrel::QST
