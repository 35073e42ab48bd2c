#pragma once

#include "convert/model/C_CharGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Vantrel::Testing {

// The character grid's rules written out cell by cell over a dense byte grid, as the oracle the
// grid's tests compare against: slow and plain on purpose, so each rule can be read off it.
// Marks, Classify and queries take the same arguments as C_CharGrid's.
class ReferenceCharGrid {
  public:
    ReferenceCharGrid(std::int32_t pageWidth, std::int32_t pageHeight)
        : pageX(std::max(pageWidth, 0)), pageY(std::max(pageHeight, 0)) {
        if (pageX > QST::C_CharGrid::kMaxAxis) {
            xScale = static_cast<double>(QST::C_CharGrid::kMaxAxis) / static_cast<double>(pageX);
        }
        if (pageY > QST::C_CharGrid::kMaxAxis) {
            yScale = static_cast<double>(QST::C_CharGrid::kMaxAxis) / static_cast<double>(pageY);
        }
        width = std::min(ToGrid(pageX, xScale), QST::C_CharGrid::kMaxAxis);
        height = std::min(ToGrid(pageY, yScale), QST::C_CharGrid::kMaxAxis);
        minX = width;
        minY = height;
        cells.assign(static_cast<std::size_t>(width + QST::C_CharGrid::kSpare) *
                         static_cast<std::size_t>(height + QST::C_CharGrid::kSpare),
                     QST::C_CharGrid::kEmpty);
    }

    // A mark fills the box from the scaled start to one cell past the scaled end, both axes.
    void MarkGlyph(std::int32_t x, std::int32_t y, char16_t code, std::int32_t w, std::int32_t h) {
        if (x < 0 || y < 0 || w < 0 || h < 0 || std::int64_t{x} + w > pageX ||
            std::int64_t{y} + h > pageY) {
            return;
        }
        const std::int32_t x0 = std::min(ToGrid(x, xScale), width);
        const std::int32_t y0 = std::min(ToGrid(y, yScale), height);
        const std::int32_t x1 = std::min(ToGrid(std::int64_t{x} + w, xScale), width) + 1;
        const std::int32_t y1 = std::min(ToGrid(std::int64_t{y} + h, yScale), height) + 1;
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
        for (std::int32_t cx = x0; cx <= x1; ++cx) {
            for (std::int32_t cy = y0; cy <= y1; ++cy) {
                At(cx, cy) = code == u' ' ? QST::C_CharGrid::kBlank : QST::C_CharGrid::kGlyph;
            }
        }
    }

    void Classify() {
        if (minX > maxX || minY > maxY) {
            return;
        }
        // A row of the used box without a glyph cell is an empty line, blanks and all.
        for (std::int32_t y = minY; y <= maxY; ++y) {
            bool glyph = false;
            for (std::int32_t x = minX; x <= maxX; ++x) {
                glyph = glyph || At(x, y) == QST::C_CharGrid::kGlyph;
            }
            for (std::int32_t x = minX; !glyph && x <= maxX; ++x) {
                At(x, y) = QST::C_CharGrid::kEmptyLine;
            }
        }
        for (std::int32_t x = minX; x <= maxX; ++x) {
            DropLongBlankRuns(x);
        }
        for (std::int32_t x = minX; x <= maxX; ++x) {
            FindGutters(x);
        }
    }

    [[nodiscard]] bool FollowsSpace(std::int32_t x, std::int32_t y) const {
        if (minX > maxX || minY > maxY) {
            return false;
        }
        const std::int32_t gx = std::clamp(ToGrid(x, xScale), minX, maxX + 5);
        const std::int32_t gy = std::clamp(ToGrid(y, yScale), minY - 1, maxY - 1) + 1;
        for (std::int32_t step = 1; step <= 5; ++step) {
            const std::uint8_t cell = Cell(std::clamp(gx - step, minX, maxX), gy);
            if (cell == QST::C_CharGrid::kGutter) {
                return true;
            }
            if (cell == QST::C_CharGrid::kGlyph || cell == QST::C_CharGrid::kEmptyLine) {
                return false;
            }
        }
        return false;
    }

    [[nodiscard]] std::int32_t GridWidth() const { return width; }
    [[nodiscard]] std::int32_t GridHeight() const { return height; }
    [[nodiscard]] std::uint8_t Cell(std::int32_t x, std::int32_t y) const {
        if (x < 0 || y < 0 || x >= width + QST::C_CharGrid::kSpare ||
            y >= height + QST::C_CharGrid::kSpare) {
            return QST::C_CharGrid::kEmpty;
        }
        return cells[Index(x, y)];
    }

  private:
    static std::int32_t ToGrid(std::int64_t units, double scale) {
        if (scale == 1.0) {
            return static_cast<std::int32_t>(units);
        }
        return static_cast<std::int32_t>(std::floor(static_cast<double>(units) * scale));
    }
    [[nodiscard]] std::size_t Index(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y) *
                   static_cast<std::size_t>(width + QST::C_CharGrid::kSpare) +
               static_cast<std::size_t>(x);
    }
    std::uint8_t& At(std::int32_t x, std::int32_t y) { return cells[Index(x, y)]; }

    // A run starts at a blank and goes on through blanks and empty lines; one longer than half
    // the grid that crosses more than 15 empty-line stretches loses its blanks. Other blanks
    // count as glyphs.
    void DropLongBlankRuns(std::int32_t x) {
        std::int32_t y = minY;
        while (y <= maxY) {
            if (At(x, y) != QST::C_CharGrid::kBlank) {
                ++y;
                continue;
            }
            const std::int32_t start = y;
            std::int32_t stretches = 0;
            for (; y <= maxY; ++y) {
                const std::uint8_t cell = At(x, y);
                if (cell != QST::C_CharGrid::kBlank && cell != QST::C_CharGrid::kEmptyLine) {
                    break;
                }
                stretches += cell == QST::C_CharGrid::kEmptyLine && At(x, y - 1) != cell ? 1 : 0;
            }
            if (y - start > height / 2 && stretches > 15) {
                for (std::int32_t cy = start; cy < y; ++cy) {
                    At(x, cy) =
                        At(x, cy) == QST::C_CharGrid::kBlank ? QST::C_CharGrid::kEmpty : At(x, cy);
                }
            }
        }
        for (std::int32_t cy = minY; cy <= maxY; ++cy) {
            At(x, cy) = At(x, cy) == QST::C_CharGrid::kBlank ? QST::C_CharGrid::kGlyph : At(x, cy);
        }
    }

    // A run starts at an empty cell and goes on through empty cells and empty lines, up to a
    // glyph or into an empty-line stretch longer than a 25th of the grid; one longer than 40 %
    // of the grid that crosses more than 15 stretches becomes gutter, all of it.
    void FindGutters(std::int32_t x) {
        const std::int32_t longestGap = height / 25;
        std::int32_t y = minY;
        while (y <= maxY) {
            if (At(x, y) != QST::C_CharGrid::kEmpty) {
                ++y;
                continue;
            }
            const std::int32_t start = y;
            std::int32_t stretches = 0;
            std::int32_t lineLength = 0;
            for (; y <= maxY && At(x, y) != QST::C_CharGrid::kGlyph; ++y) {
                lineLength = At(x, y) == QST::C_CharGrid::kEmptyLine ? lineLength + 1 : 0;
                stretches += lineLength == 1 ? 1 : 0;
                if (lineLength > longestGap) {
                    break;
                }
            }
            if (static_cast<double>(y - start) > static_cast<double>(height) / 2.5 &&
                stretches > 15) {
                for (std::int32_t cy = start; cy < y; ++cy) {
                    At(x, cy) = QST::C_CharGrid::kGutter;
                }
            }
            while (y <= maxY && At(x, y) == QST::C_CharGrid::kEmptyLine) {
                ++y;
            }
        }
    }

    std::int32_t pageX;
    std::int32_t pageY;
    double xScale = 1.0;
    double yScale = 1.0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
    std::vector<std::uint8_t> cells; // row by row, width + kSpare cells per row
};

} // namespace Vantrel::Testing
