#include "convert/model/C_CharGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

C_CharGrid::C_CharGrid(std::int32_t xCells, std::int32_t yCells)
    : pageX(std::max(xCells, 0)), pageY(std::max(yCells, 0)) {
    if (pageX > kMaxAxis) {
        xScale = static_cast<double>(kMaxAxis) / static_cast<double>(pageX);
    }
    if (pageY > kMaxAxis) {
        yScale = static_cast<double>(kMaxAxis) / static_cast<double>(pageY);
    }
    this->xCells = std::min(GridX(pageX), kMaxAxis);
    this->yCells = std::min(GridY(pageY), kMaxAxis);
    minX = this->xCells;
    minY = this->yCells;
    cells.assign(static_cast<std::size_t>(this->xCells + kSpare) *
                     static_cast<std::size_t>(this->yCells + kSpare),
                 kEmpty);
}

std::int32_t C_CharGrid::ToGrid(std::int64_t units, double axisScale) {
    if (axisScale == 1.0) {
        return static_cast<std::int32_t>(units);
    }
    return static_cast<std::int32_t>(std::floor(static_cast<double>(units) * axisScale));
}

std::uint8_t& C_CharGrid::At(std::int32_t x, std::int32_t y) {
    return cells[static_cast<std::size_t>(x) * static_cast<std::size_t>(yCells + kSpare) +
                 static_cast<std::size_t>(y)];
}

std::uint8_t C_CharGrid::Cell(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= xCells + kSpare || y >= yCells + kSpare) {
        return kEmpty;
    }
    return cells[static_cast<std::size_t>(x) * static_cast<std::size_t>(yCells + kSpare) +
                 static_cast<std::size_t>(y)];
}

void C_CharGrid::MarkGlyph(
    std::int32_t x, std::int32_t y, char16_t code, std::int32_t width, std::int32_t height) {
    if (x < 0 || y < 0 || width < 0 || height < 0 || static_cast<std::int64_t>(x) + width > pageX ||
        static_cast<std::int64_t>(y) + height > pageY) {
        return;
    }
    const std::int32_t gx = std::min(GridX(x), xCells);
    const std::int32_t gy = std::min(GridY(y), yCells);
    // The end cell is one past the scaled end, at most xCells + 1: inside the spare columns.
    const std::int32_t gxEnd = std::min(GridX(static_cast<std::int64_t>(x) + width), xCells) + 1;
    const std::int32_t gyEnd = std::min(GridY(static_cast<std::int64_t>(y) + height), yCells) + 1;
    minX = std::min(minX, gx);
    maxX = std::max(maxX, gxEnd);
    minY = std::min(minY, gy);
    maxY = std::max(maxY, gyEnd);
    const std::uint8_t value = code == u' ' ? kBlank : kGlyph;
    for (std::int32_t cx = gx; cx <= gxEnd; ++cx) {
        for (std::int32_t cy = gy; cy <= gyEnd; ++cy) {
            At(cx, cy) = value;
        }
    }
}

void C_CharGrid::SetRun(std::int32_t x,
                        std::int32_t yFrom,
                        std::int32_t yTo,
                        std::uint8_t value,
                        bool keepGlyphAndLine) {
    for (std::int32_t y = yFrom; y < yTo; ++y) {
        std::uint8_t& cell = At(x, y);
        if (!keepGlyphAndLine || (cell != kEmptyLine && cell != kGlyph)) {
            cell = value;
        }
    }
}

// Cells are stored column by column, so every pass walks columns: one contiguous run of bytes
// per x instead of a stride across the whole grid per cell.
std::uint8_t* C_CharGrid::Column(std::int32_t x) {
    return &At(x, 0);
}

void C_CharGrid::MarkEmptyScanLines() {
    const auto lines = static_cast<std::size_t>(maxY - minY + 1);
    std::vector<std::uint8_t> lineHasGlyph(lines, 0);
    for (std::int32_t x = minX; x <= maxX; ++x) {
        const std::uint8_t* column = Column(x) + minY;
        for (std::size_t i = 0; i < lines; ++i) {
            lineHasGlyph[i] |= column[i] == kGlyph ? 1 : 0;
        }
    }
    for (std::int32_t x = minX; x <= maxX; ++x) {
        std::uint8_t* column = Column(x) + minY;
        for (std::size_t i = 0; i < lines; ++i) {
            if (lineHasGlyph[i] == 0) {
                column[i] = kEmptyLine;
            }
        }
    }
}

std::int32_t C_CharGrid::FindInColumn(std::int32_t x, std::int32_t y, std::uint8_t value) {
    if (y > maxY) {
        return maxY + 1;
    }
    const std::uint8_t* from = Column(x) + y;
    const void* found = std::memchr(from, value, static_cast<std::size_t>(maxY - y + 1));
    return found == nullptr
               ? maxY + 1
               : y + static_cast<std::int32_t>(static_cast<const std::uint8_t*>(found) - from);
}

// A column of blanks down most of the page (spaces aligned across many lines) counts as empty,
// so it can become a gutter. Each column is settled on its own, blanks that stay becoming glyph
// cells once the column's long runs are dropped.
void C_CharGrid::DropLongBlankRuns() {
    for (std::int32_t x = minX; x <= maxX; ++x) {
        std::int32_t y = FindInColumn(x, minY, kBlank);
        while (y <= maxY) {
            const std::int32_t start = y;
            std::int32_t stretches = 0;
            bool inLine = false;
            for (; y <= maxY; ++y) {
                const std::uint8_t cell = At(x, y);
                if (cell == kGlyph || cell == kEmpty) {
                    break;
                }
                if (cell == kEmptyLine && !inLine) {
                    ++stretches;
                }
                inLine = cell == kEmptyLine;
            }
            if (y - start > yCells / 2 && stretches > 15) {
                SetRun(x, start, y, kEmpty, true);
            }
            y = FindInColumn(x, y, kBlank);
        }
        std::uint8_t* column = Column(x) + minY;
        std::replace(column, column + (maxY - minY + 1), kBlank, kGlyph);
    }
}

void C_CharGrid::FindGutters() {
    const std::int32_t longestGap = yCells / 25;
    const double shortestGutter = static_cast<double>(yCells) / 2.5;
    for (std::int32_t x = minX; x <= maxX; ++x) {
        std::int32_t y = FindInColumn(x, minY, kEmpty);
        while (y <= maxY) {
            const std::int32_t start = y;
            std::int32_t stretches = 0;
            std::int32_t lineLength = 0;
            for (; y <= maxY; ++y) {
                const std::uint8_t cell = At(x, y);
                if (cell == kGlyph || cell == kGutter) {
                    break;
                }
                if (cell == kEmptyLine) {
                    stretches += lineLength == 0 ? 1 : 0;
                    if (++lineLength > longestGap) {
                        break;
                    }
                } else {
                    lineLength = 0;
                }
            }
            if (static_cast<double>(y - start) > shortestGutter && stretches > 15) {
                SetRun(x, start, y, kGutter, false);
            }
            // Skip the rest of the long empty stretch that ended the run.
            while (y <= maxY && At(x, y) == kEmptyLine) {
                ++y;
            }
            y = FindInColumn(x, y, kEmpty);
        }
    }
}

void C_CharGrid::Classify() {
    if (minX > maxX || minY > maxY) {
        return;
    }
    MarkEmptyScanLines();
    DropLongBlankRuns();
    FindGutters();
}

bool C_CharGrid::FollowsSpace(std::int32_t x, std::int32_t y) const {
    if (minX > maxX || minY > maxY) {
        return false;
    }
    // Clamped first, so the steps below cannot overflow on a hostile coordinate.
    const std::int32_t gx = std::clamp(GridX(x), minX, maxX + 5);
    const std::int32_t gy = std::clamp(GridY(y), minY - 1, maxY - 1) + 1;
    for (std::int32_t step = 1; step <= 5; ++step) {
        const std::uint8_t cell = Cell(std::clamp(gx - step, minX, maxX), gy);
        if (cell == kGutter) {
            return true;
        }
        if (cell == kGlyph || cell == kEmptyLine) {
            return false;
        }
    }
    return false;
}
