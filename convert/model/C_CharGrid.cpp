#include "convert/model/C_CharGrid.h"

#include "convert/model/ColumnBits.h"
#include "convert/model/MarkLongStreaks.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

namespace Vantrel::QST {

namespace {

using Plane = C_GridBands::Plane;

// A run crosses more than this many empty-line stretches to count as a blank column or gutter.
constexpr std::int32_t kMinStretches = 16;
// The leftmost gutter column of a row without one.
constexpr std::int32_t kNoGutter = std::numeric_limits<std::int32_t>::max();

// The text bands of a page as steps of a column walk. An empty-line band longer than
// longestGap rows ends every run that reaches it, longestGap rows into it; lastRow is the box's
// last row.
struct StreakWalk {
    std::vector<S_StreakStep> steps;
    std::vector<std::size_t> bandOfStep;
};

StreakWalk TextSteps(const C_GridBands& grid, std::int32_t lastRow, std::int32_t longestGap) {
    const std::span<const C_GridBands::Band> bands = grid.Bands();
    StreakWalk walk;
    for (std::size_t band = 0; band < bands.size(); ++band) {
        if (!bands[band].text) {
            continue;
        }
        S_StreakStep step{bands[band].firstRow, bands[band].emptyBefore, lastRow + 1,
                          grid.EmptyBands(), false};
        std::size_t next = band + 1;
        if (next < bands.size() && !bands[next].text && bands[next].rows > longestGap) {
            step.endRow = bands[next].firstRow + longestGap;
            step.stretchesAtEnd = bands[next].emptyBefore + 1;
            next = bands.size();
        } else if (next < bands.size() && !bands[next].text) {
            ++next;
        }
        if (next < bands.size()) {
            step.endRow = bands[next].firstRow;
            step.stretchesAtEnd = bands[next].emptyBefore;
            step.continues = true;
        }
        walk.steps.push_back(step);
        walk.bandOfStep.push_back(band);
    }
    return walk;
}

} // namespace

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
    unscaled = xScale == 1.0 && yScale == 1.0;
    box = {this->xCells, 0, this->yCells, 0};
}

void C_CharGrid::MarkScaled(
    std::int32_t x, std::int32_t y, char16_t code, std::int32_t width, std::int32_t height) {
    // The end cell is one past the scaled end, at most kMaxAxis + 1: inside the spare cells.
    const std::int32_t gx = std::min(GridX(x), xCells);
    const std::int32_t gy = std::min(GridY(y), yCells);
    const std::int32_t gxEnd = std::min(GridX(static_cast<std::int64_t>(x) + width), xCells) + 1;
    const std::int32_t gyEnd = std::min(GridY(static_cast<std::int64_t>(y) + height), yCells) + 1;
    marks.push_back({static_cast<std::uint16_t>(gx), static_cast<std::uint16_t>(gxEnd),
                     static_cast<std::uint16_t>(gy), static_cast<std::uint16_t>(gyEnd),
                     code == u' '});
}

void C_CharGrid::ReserveMarks(std::size_t count) {
    marks.reserve(count);
}

std::uint8_t C_CharGrid::Cell(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= xCells + kSpare || y >= yCells + kSpare) {
        return kEmpty;
    }
    return bands ? ClassifiedCell(x, y) : MarkedCell(x, y);
}

// Before Classify a cell is what the last mark over it made it.
std::uint8_t C_CharGrid::MarkedCell(std::int32_t x, std::int32_t y) const {
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
        if (x >= mark->x0 && x <= mark->x1 && y >= mark->y0 && y <= mark->y1) {
            return mark->blank ? kBlank : kGlyph;
        }
    }
    return kEmpty;
}

// An empty-line band's gutter cells lie in its first LongestGap() rows, where gutter runs end.
std::uint8_t C_CharGrid::ClassifiedCell(std::int32_t x, std::int32_t y) const {
    if (x < box.minX || x > box.maxX || y < box.minY || y > box.maxY) {
        return kEmpty;
    }
    const std::size_t index = bands->BandOfRow(y);
    const C_GridBands::Band& band = bands->Bands()[index];
    const bool gutter = HasColumn(bands->Bits(index, Plane::Gutter), x);
    if (!band.text) {
        return gutter && y - band.firstRow < LongestGap() ? kGutter : kEmptyLine;
    }
    if (gutter) {
        return kGutter;
    }
    return HasColumn(bands->Bits(index, Plane::Glyph), x) ? kGlyph : kEmpty;
}

// A column of blanks down most of the page (spaces aligned across many lines) counts as empty,
// so it can become a gutter: a run from a blank cell on through blanks and empty lines that is
// longer than half the grid and crosses more than 15 empty-line stretches loses its blanks.
// Other blanks become glyph cells.
void C_CharGrid::DropLongBlankRuns() {
    const std::size_t words = bands->Words();
    const StreakWalk walk = TextSteps(*bands, box.maxY, std::numeric_limits<std::int32_t>::max());
    std::vector<std::uint64_t> blanks(walk.steps.size() * words);
    for (std::size_t step = 0; step < walk.steps.size(); ++step) {
        const std::span<const std::uint64_t> own = bands->Bits(walk.bandOfStep[step], Plane::Blank);
        std::copy(own.begin(), own.end(),
                  blanks.begin() + static_cast<std::ptrdiff_t>(step * words));
    }
    const std::vector<std::uint64_t> dropped =
        MarkLongStreaks(walk.steps, blanks, words, yCells / 2 + 1, kMinStretches);
    for (std::size_t step = 0; step < walk.steps.size(); ++step) {
        const std::span<std::uint64_t> glyphs = bands->Bits(walk.bandOfStep[step], Plane::Glyph);
        const std::span<std::uint64_t> blank = bands->Bits(walk.bandOfStep[step], Plane::Blank);
        for (std::size_t word = 0; word < words; ++word) {
            glyphs[word] |= blank[word] & ~dropped[step * words + word];
            blank[word] = 0;
        }
    }
}

// A run from an empty cell on through empty cells and empty lines, up to a glyph cell or into an
// empty-line stretch longer than a 25th of the grid, becomes gutter when it is longer than 40 %
// of the grid and crosses more than 15 stretches.
void C_CharGrid::FindGutters() {
    const std::size_t words = bands->Words();
    const std::int32_t longestGap = LongestGap();
    // Longer than yCells / 2.5 rows, compared as the rule has always been: in doubles.
    const auto minRows =
        static_cast<std::int32_t>(std::floor(static_cast<double>(yCells) / 2.5)) + 1;
    const StreakWalk walk = TextSteps(*bands, box.maxY, longestGap);
    std::vector<std::uint64_t> inBox(words, 0);
    SetColumns(inBox, box.minX, box.maxX);
    std::vector<std::uint64_t> empties(walk.steps.size() * words);
    for (std::size_t step = 0; step < walk.steps.size(); ++step) {
        const std::span<const std::uint64_t> glyphs =
            bands->Bits(walk.bandOfStep[step], Plane::Glyph);
        for (std::size_t word = 0; word < words; ++word) {
            empties[step * words + word] = inBox[word] & ~glyphs[word];
        }
    }
    const std::vector<std::uint64_t> gutters =
        MarkLongStreaks(walk.steps, empties, words, minRows, kMinStretches);
    anyGutter = AnyColumn(gutters);
    const std::span<const C_GridBands::Band> all = bands->Bands();
    for (std::size_t step = 0; step < walk.steps.size(); ++step) {
        const std::size_t band = walk.bandOfStep[step];
        // A run through a text band also takes the empty-line band below it, or its first rows.
        const std::size_t last = band + 1 < all.size() && !all[band + 1].text ? band + 1 : band;
        for (std::size_t marked = band; marked <= last; ++marked) {
            const std::span<std::uint64_t> own = bands->Bits(marked, Plane::Gutter);
            for (std::size_t word = 0; word < words; ++word) {
                own[word] |= gutters[step * words + word];
            }
        }
    }
    if (anyGutter) {
        IndexGutterRows();
    }
}

// Most glyphs lie left of every gutter cell of their row (a page's gutters are few and narrow),
// so FollowsSpace first compares with the row's leftmost gutter column.
void C_CharGrid::IndexGutterRows() {
    const std::span<const C_GridBands::Band> all = bands->Bands();
    std::vector<std::int32_t> firstOfBand(all.size(), kNoGutter);
    for (std::size_t band = 0; band < all.size(); ++band) {
        const std::span<const std::uint64_t> gutter = bands->Bits(band, Plane::Gutter);
        const auto word = std::find_if(gutter.begin(), gutter.end(),
                                       [](std::uint64_t bits) { return bits != 0; });
        if (word != gutter.end()) {
            firstOfBand[band] =
                static_cast<std::int32_t>(64 * (word - gutter.begin()) + std::countr_zero(*word));
        }
    }
    firstGutterOfRow.resize(static_cast<std::size_t>(box.maxY - box.minY + 1));
    for (std::int32_t y = box.minY; y <= box.maxY; ++y) {
        const std::size_t band = bands->BandOfRow(y);
        const bool gutterRow = all[band].text || y - all[band].firstRow < LongestGap();
        firstGutterOfRow[static_cast<std::size_t>(y - box.minY)] =
            gutterRow ? firstOfBand[band] : kNoGutter;
    }
}

void C_CharGrid::Classify() {
    if (bands) {
        return;
    }
    for (const S_GridMark& mark : marks) {
        box.minX = std::min<std::int32_t>(box.minX, mark.x0);
        box.maxX = std::max<std::int32_t>(box.maxX, mark.x1);
        box.minY = std::min<std::int32_t>(box.minY, mark.y0);
        box.maxY = std::max<std::int32_t>(box.maxY, mark.y1);
    }
    if (box.minX > box.maxX || box.minY > box.maxY) {
        return;
    }
    bands.emplace(marks, box, xCells + kSpare);
    marks = {};
    DropLongBlankRuns();
    FindGutters();
}

// The five cells left of gx, clamped into the box, are the distinct ones from right down to left.
bool C_CharGrid::GutterLeftOf(std::int32_t gx, std::int32_t gy, std::int32_t right) const {
    const std::int32_t left = std::clamp(gx - 5, box.minX, box.maxX);
    const std::size_t index = bands->BandOfRow(gy);
    const C_GridBands::Band& band = bands->Bands()[index];
    const std::span<const std::uint64_t> gutter = bands->Bits(index, Plane::Gutter);
    if (!band.text) {
        return gy - band.firstRow < LongestGap() && HasColumn(gutter, right);
    }
    const std::span<const std::uint64_t> glyphs = bands->Bits(index, Plane::Glyph);
    for (std::int32_t column = right; column >= left; --column) {
        if (HasColumn(gutter, column)) {
            return true;
        }
        if (HasColumn(glyphs, column)) {
            return false;
        }
    }
    return false;
}

} // namespace Vantrel::QST
