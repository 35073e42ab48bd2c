#include "convert/model/C_CharGrid.h"

#include "convert/model/testing/ReferenceCharGrid.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <span>
#include <vector>

namespace Vantrel::QST {

using Vantrel::Testing::ReferenceCharGrid;

namespace {

// Two columns of 'x' glyphs, 6 units wide each, one line every 12 units starting at y 20; the
// left column spans x 10..95 and the right column starts 10 units after the left ends.
constexpr std::int32_t kLeftEnd = 100;
constexpr std::int32_t kRightStart = 110;

void DrawColumns(C_CharGrid& grid, std::int32_t lines, std::int32_t unit = 1) {
    for (std::int32_t line = 0; line < lines; ++line) {
        const std::int32_t y = 20 + 12 * line;
        for (std::int32_t x = 10; x + 6 <= kLeftEnd - 2; x += 6) {
            grid.MarkGlyph(x * unit, y, u'x', 6 * unit, 2);
        }
        for (std::int32_t x = kRightStart; x + 6 <= 200; x += 6) {
            grid.MarkGlyph(x * unit, y, u'x', 6 * unit, 2);
        }
    }
}

TEST(CCharGridTest, GutterBetweenColumnsOnlyWhenTallAndCrossingManyLines) {
    struct Case {
        std::int32_t lines;
        std::int32_t gridHeight;
        bool gutter;
    };
    const Case cases[] = {
        {20, 300, true},  // 19 empty strips, text over 77% of the height
        {12, 300, false}, // too few empty strips crossed
        {20, 800, false}, // the columns cover less than 40% of the grid's height
    };
    for (const Case& c : cases) {
        C_CharGrid grid(220, c.gridHeight);
        DrawColumns(grid, c.lines);
        grid.Classify();
        const std::int32_t y = 20 + 12 * 5;
        EXPECT_EQ(grid.FollowsSpace(kRightStart, y), c.gutter) << c.lines << " " << c.gridHeight;
        EXPECT_EQ(grid.Cell(kRightStart - 3, y + 1) == C_CharGrid::kGutter, c.gutter);
        // A glyph inside a column never follows a gutter.
        EXPECT_FALSE(grid.FollowsSpace(kRightStart + 12, y));
        EXPECT_FALSE(grid.FollowsSpace(40, y));
    }
}

TEST(CCharGridTest, GlyphsOffThePageAreNotMarked) {
    C_CharGrid grid(100, 100);
    grid.MarkGlyph(99, 10, u'x', 5, 2);
    grid.MarkGlyph(-1, 10, u'x', 5, 2);
    grid.MarkGlyph(10, 99, u'x', 5, 2);
    grid.MarkGlyph(2147483647, 2147483647, u'x', 2147483647, 2);
    for (std::int32_t x = 0; x < 105; ++x) {
        for (std::int32_t y = 0; y < 105; ++y) {
            ASSERT_EQ(grid.Cell(x, y), C_CharGrid::kEmpty) << x << "," << y;
        }
    }
    grid.MarkGlyph(94, 10, u'x', 5, 2);
    EXPECT_EQ(grid.Cell(100, 13), C_CharGrid::kGlyph); // the end cell lies in the spare columns
    grid.Classify();
    EXPECT_FALSE(grid.FollowsSpace(-2147483647, 2147483647));
}

TEST(CCharGridTest, HugePageScalesTheGridAndStillFindsTheGutter) {
    constexpr std::int32_t unit = 100; // x stretched 100 times: 22,000 units wide
    C_CharGrid grid(220 * unit, 300);
    EXPECT_LE(grid.GridWidth(), C_CharGrid::kMaxAxis);
    EXPECT_EQ(grid.GridHeight(), 300);
    DrawColumns(grid, 20, unit);
    grid.Classify();
    const std::int32_t y = 20 + 12 * 5;
    EXPECT_TRUE(grid.FollowsSpace(kRightStart * unit, y));
    EXPECT_FALSE(grid.FollowsSpace((kRightStart + 12) * unit, y));

    // Both axes at the largest page size a hostile file can claim: bounded and usable.
    C_CharGrid hostile(2147483647, 2147483647);
    EXPECT_LE(hostile.GridWidth(), C_CharGrid::kMaxAxis);
    EXPECT_LE(hostile.GridHeight(), C_CharGrid::kMaxAxis);
    hostile.MarkGlyph(1000000, 1000000, u'x', 6, 2);
    hostile.Classify();
    EXPECT_FALSE(hostile.FollowsSpace(1000006, 1000000));
}

TEST(CCharGridTest, AlignedBlanksDownTheColumnsBecomeAGutter) {
    // The columns are joined by blank glyphs on every line: a run of blanks through more than
    // half the page and across many empty strips counts as empty.
    C_CharGrid grid(220, 300);
    DrawColumns(grid, 20);
    for (std::int32_t line = 0; line < 20; ++line) {
        grid.MarkGlyph(kLeftEnd, 20 + 12 * line, u' ', 6, 2);
    }
    grid.Classify();
    EXPECT_EQ(grid.Cell(kLeftEnd + 3, 20 + 12 * 5 + 1), C_CharGrid::kGutter);
}

// One glyph as the text-item builder hands it to the grid, in page units.
struct Mark {
    std::int32_t x;
    std::int32_t y;
    char16_t code;
    std::int32_t width;
    std::int32_t height;
};

// A page of running text as the generators below lay it out.
struct TextLayout {
    std::int32_t columns;
    std::int32_t lineStep;     // units from one baseline to the next
    bool bridgeBlanks;         // a blank glyph across each gutter on every line
    bool alignedBlanks;        // blanks at the same x on every line of a column
    std::int32_t jitterPct;    // chance a glyph sits a little off its baseline
    std::int32_t paragraphPct; // chance of a paragraph gap after a line
};

std::int32_t Between(std::mt19937& random, std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
}

// Words of 'x' glyphs separated by blanks from left to right, with ragged line ends.
void AddLine(std::mt19937& random,
             const TextLayout& layout,
             std::int32_t left,
             std::int32_t right,
             std::int32_t y,
             std::vector<Mark>& marks) {
    std::int32_t x = left + (Between(random, 0, 9) == 0 ? Between(random, 1, 20) : 0);
    const std::int32_t end = right - Between(random, 0, 25);
    while (true) {
        const std::int32_t word = Between(random, 1, 9);
        for (std::int32_t i = 0; i < word; ++i) {
            const std::int32_t width = Between(random, 3, 8);
            if (x + width > end) {
                return;
            }
            const std::int32_t shift =
                Between(random, 0, 99) < layout.jitterPct ? Between(random, -3, 3) : 0;
            marks.push_back({x, y + shift, u'x', width, 2});
            x += width;
        }
        const std::int32_t blank = Between(random, 2, 4);
        marks.push_back({x, y, u' ', blank, 2});
        x += blank;
    }
}

std::vector<Mark> TextPage(std::mt19937& random,
                           const TextLayout& layout,
                           std::int32_t pageWidth,
                           std::int32_t pageHeight) {
    std::vector<Mark> marks;
    const std::int32_t gutter = Between(random, 8, 30);
    const std::int32_t columnWidth =
        (pageWidth - 2 * 30 - (layout.columns - 1) * gutter) / layout.columns;
    for (std::int32_t y = Between(random, 10, 40); y + 2 <= pageHeight - 20; y += layout.lineStep) {
        for (std::int32_t column = 0; column < layout.columns; ++column) {
            const std::int32_t left = 30 + column * (columnWidth + gutter);
            AddLine(random, layout, left, left + columnWidth, y, marks);
            if (layout.alignedBlanks) {
                marks.push_back({left + columnWidth / 2, y, u' ', 4, 2});
            }
            if (layout.bridgeBlanks && column + 1 < layout.columns) {
                marks.push_back({left + columnWidth - 2, y, u' ', gutter + 4, 2});
            }
        }
        if (Between(random, 0, 99) < layout.paragraphPct) {
            y += Between(random, 4, 50);
        }
    }
    return marks;
}

// Marks anywhere, off the page too, of any size and kind.
std::vector<Mark> ScatteredMarks(std::mt19937& random,
                                 std::int32_t pageWidth,
                                 std::int32_t pageHeight,
                                 std::int32_t count) {
    std::vector<Mark> marks;
    for (std::int32_t i = 0; i < count; ++i) {
        marks.push_back({Between(random, -5, pageWidth + 5), Between(random, -5, pageHeight + 5),
                         Between(random, 0, 2) == 0 ? u' ' : u'x', Between(random, 0, 40),
                         Between(random, 0, 12)});
    }
    return marks;
}

// Tall blank strips down most of the page with short glyph lines between them, so long blank
// runs and the glyph lines that end them meet at every column.
std::vector<Mark>
BlankStrips(std::mt19937& random, std::int32_t pageWidth, std::int32_t pageHeight) {
    std::vector<Mark> marks;
    for (std::int32_t i = 0; i < 12; ++i) {
        const std::int32_t x = Between(random, 0, pageWidth - 20);
        for (std::int32_t y = Between(random, 0, 20); y + 2 <= pageHeight;
             y += Between(random, 5, 12)) {
            marks.push_back({x, y, u' ', Between(random, 1, 15), 2});
        }
    }
    for (std::int32_t i = 0; i < 25; ++i) {
        marks.push_back({Between(random, 0, pageWidth / 2), Between(random, 0, pageHeight - 2),
                         u'x', Between(random, 0, pageWidth / 2), 2});
    }
    return marks;
}

// Every x of the marks multiplied, for pages wider than kMaxAxis.
std::vector<Mark> StretchedX(std::vector<Mark> marks, std::int32_t factor) {
    for (Mark& mark : marks) {
        mark.x *= factor;
        mark.width *= factor;
    }
    return marks;
}

std::vector<Mark> StretchedY(std::vector<Mark> marks, std::int32_t factor) {
    for (Mark& mark : marks) {
        mark.y *= factor;
    }
    return marks;
}

struct GridCounts {
    std::int32_t gutters = 0;
    std::int32_t emptyLines = 0;
    std::int32_t droppedBlanks = 0; // blank cells that Classify did not make glyph cells
};

// Builds the grid and the reference from the same marks, then compares every cell (with a
// margin outside the grid) and FollowsSpace at every mark, around it and at hostile points.
GridCounts ExpectSameAsReference(std::int32_t pageWidth,
                                 std::int32_t pageHeight,
                                 std::span<const Mark> marks) {
    C_CharGrid grid(pageWidth, pageHeight);
    ReferenceCharGrid reference(pageWidth, pageHeight);
    EXPECT_EQ(grid.GridWidth(), reference.GridWidth());
    EXPECT_EQ(grid.GridHeight(), reference.GridHeight());
    for (const Mark& mark : marks) {
        grid.MarkGlyph(mark.x, mark.y, mark.code, mark.width, mark.height);
        reference.MarkGlyph(mark.x, mark.y, mark.code, mark.width, mark.height);
    }
    // Before Classify: spot checks at the corners of some 64 marks.
    for (std::size_t i = 0; i < marks.size(); i += 1 + marks.size() / 64) {
        const auto [x, y, code, width, height] = marks[i];
        const auto gx =
            static_cast<std::int32_t>(std::int64_t{x} * grid.GridWidth() / std::max(pageWidth, 1));
        const auto gy = static_cast<std::int32_t>(std::int64_t{y} * grid.GridHeight() /
                                                  std::max(pageHeight, 1));
        for (const auto& [cx, cy] : {std::pair{gx, gy}, {gx + 1, gy + 3}, {gx - 1, gy - 1}}) {
            EXPECT_EQ(grid.Cell(cx, cy), reference.Cell(cx, cy)) << cx << "," << cy;
        }
        EXPECT_EQ(grid.FollowsSpace(x, y), reference.FollowsSpace(x, y));
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> blanks;
    for (std::int32_t x = 0; x < reference.GridWidth() + C_CharGrid::kSpare; ++x) {
        for (std::int32_t y = 0; y < reference.GridHeight() + C_CharGrid::kSpare; ++y) {
            if (reference.Cell(x, y) == C_CharGrid::kBlank) {
                blanks.emplace_back(x, y);
            }
        }
    }
    grid.Classify();
    reference.Classify();
    GridCounts counts;
    for (const auto& [x, y] : blanks) {
        counts.droppedBlanks += reference.Cell(x, y) == C_CharGrid::kGlyph ? 0 : 1;
    }
    // Grids of kMaxAxis squared are compared on every fifth diagonal: every row and every
    // column, in a fifth of the time.
    const std::int32_t every =
        std::int64_t{grid.GridWidth()} * grid.GridHeight() > 4'000'000 ? 5 : 1;
    for (std::int32_t x = -2; x < grid.GridWidth() + C_CharGrid::kSpare + 2; ++x) {
        for (std::int32_t y = -2; y < grid.GridHeight() + C_CharGrid::kSpare + 2; ++y) {
            if ((x + y + 4) % every != 0) {
                continue;
            }
            const std::uint8_t cell = reference.Cell(x, y);
            if (grid.Cell(x, y) != cell) {
                ADD_FAILURE() << "cell " << x << "," << y << " is " << int{grid.Cell(x, y)}
                              << ", not " << int{cell};
                return counts;
            }
            counts.gutters += cell == C_CharGrid::kGutter ? 1 : 0;
            counts.emptyLines += cell == C_CharGrid::kEmptyLine ? 1 : 0;
        }
    }
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    std::vector<std::pair<std::int32_t, std::int32_t>> probes = {
        {0, 0}, {-1, -1}, {kMax, kMax}, {kMin, kMin}, {kMax, 0}, {0, kMax}, {kMin, 40}};
    for (const Mark& mark : marks) {
        for (const std::int32_t dx : {-6, -1, 0, 1, 2, 3, 6}) {
            probes.emplace_back(mark.x + dx, mark.y);
        }
        probes.emplace_back(mark.x + mark.width, mark.y - 1);
        probes.emplace_back(mark.x, mark.y + 2);
        probes.emplace_back(std::min(std::int64_t{pageWidth} + 3, std::int64_t{kMax}), mark.y);
    }
    for (const auto& [x, y] : probes) {
        if (grid.FollowsSpace(x, y) != reference.FollowsSpace(x, y)) {
            ADD_FAILURE() << "FollowsSpace(" << x << ", " << y << ")";
            return counts;
        }
    }
    return counts;
}

constexpr TextLayout kTextLayouts[] = {
    {1, 12, false, false, 0, 0}, {1, 12, false, true, 0, 10},   {2, 12, false, false, 0, 0},
    {2, 12, true, false, 5, 5},  {2, 11, false, false, 10, 20}, {3, 12, false, false, 0, 0},
    {3, 14, true, true, 0, 0},   {3, 9, false, false, 30, 40},  {2, 5, false, false, 0, 0},
    {2, 30, false, false, 0, 0},
};

TEST(CCharGridTest, TextPagesMatchTheReference) {
    std::mt19937 random(11);
    GridCounts total;
    for (const TextLayout& layout : kTextLayouts) {
        for (const auto& [width, height] : {std::pair{612, 792}, {300, 400}, {842, 595}}) {
            SCOPED_TRACE(testing::Message() << layout.columns << " columns, step "
                                            << layout.lineStep << ", " << width << "x" << height);
            const std::vector<Mark> marks = TextPage(random, layout, width, height);
            const GridCounts counts = ExpectSameAsReference(width, height, marks);
            total.gutters += counts.gutters;
            total.emptyLines += counts.emptyLines;
            total.droppedBlanks += counts.droppedBlanks;
        }
    }
    // The pages must reach the rules being compared.
    EXPECT_GT(total.gutters, 0);
    EXPECT_GT(total.emptyLines, 0);
    EXPECT_GT(total.droppedBlanks, 0);
}

TEST(CCharGridTest, ScatteredAndStripedMarksMatchTheReference) {
    std::mt19937 random(23);
    struct Case {
        std::int32_t width;
        std::int32_t height;
        std::int32_t marks;
    };
    constexpr Case kCases[] = {{0, 0, 5},     {1, 1, 5},     {10, 10, 8},     {24, 24, 30},
                               {30, 200, 60}, {200, 30, 60}, {130, 500, 400}, {612, 792, 2000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ExpectSameAsReference(c.width, c.height,
                              ScatteredMarks(random, c.width, c.height, c.marks));
        if (c.width > 20 && c.height > 20) {
            ExpectSameAsReference(c.width, c.height, BlankStrips(random, c.width, c.height));
        }
    }
    // A grid without marks, and one of zero size: nothing to classify, every cell as it was.
    ExpectSameAsReference(0, 0, {});
    ExpectSameAsReference(100, 100, {});
    ExpectSameAsReference(-5, 7, std::vector<Mark>{{0, 0, u'x', 0, 2}});
}

TEST(CCharGridTest, GlyphsAtTheEdgesMatchTheReference) {
    std::mt19937 random(5);
    for (const auto& [width, height] : {std::pair{612, 792}, {100, 100}, {50, 600}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        std::vector<Mark> marks = TextPage(random, {2, 12, false, false, 0, 0}, width, height);
        for (std::int32_t y = 0; y + 2 <= height; y += 12) {
            marks.push_back({0, y, u'x', 4, 2});
            marks.push_back({width - 4, y, u'x', 4, 2});
            marks.push_back({width - 3, y, u' ', 3, 2});
        }
        marks.push_back({0, 0, u'x', width, 2});
        marks.push_back({0, height - 2, u' ', width, 2});
        marks.push_back({width - 1, height - 1, u'x', 1, 1});
        ExpectSameAsReference(width, height, marks);
    }
}

TEST(CCharGridTest, ScaledGridsMatchTheReference) {
    std::mt19937 random(3);
    const std::vector<Mark> twoColumns = TextPage(random, {2, 12, true, false, 5, 5}, 600, 300);
    const std::vector<Mark> threeColumns = TextPage(random, {3, 12, false, false, 0, 0}, 300, 600);
    // Stretched across: 37 times wider than the page the text was laid out for.
    ExpectSameAsReference(600 * 37, 300, StretchedX(twoColumns, 37));
    // Stretched down: rows of several units fall into one cell.
    ExpectSameAsReference(300, 600 * 9, StretchedY(threeColumns, 9));
    // Both axes, a little past kMaxAxis and far past it.
    ExpectSameAsReference(4100, 4097, ScatteredMarks(random, 4100, 4097, 300));
    ExpectSameAsReference(
        2147483647, 2147483647,
        StretchedY(StretchedX(ScatteredMarks(random, 600, 800, 200), 3000), 2000));
}

// Lines of two blocks of glyphs at the given ys with a gap between them at columns 42..59
// (optionally bridged by a blank), then one closing line of glyphs across the gap at closeAt.
// A 300-unit grid has a blank-run threshold of 150 rows, a gutter threshold of 120 rows and a
// longest gap of 12 rows.
std::vector<Mark>
GapColumnPage(const std::vector<std::int32_t>& ys, std::int32_t closeAt, bool bridged) {
    std::vector<Mark> marks;
    for (const std::int32_t y : ys) {
        marks.push_back({10, y, u'x', 30, 2});
        if (bridged) {
            marks.push_back({44, y, u' ', 10, 2});
        }
        marks.push_back({60, y, u'x', 30, 2});
    }
    marks.push_back({10, closeAt, u'x', 80, 2});
    return marks;
}

// Every step units from `from` while a line's band ends before `until`.
std::vector<std::int32_t> LinesFrom(std::int32_t from, std::int32_t step, std::int32_t until) {
    std::vector<std::int32_t> ys;
    for (std::int32_t y = from; y + 4 <= until; y += step) {
        ys.push_back(y);
    }
    return ys;
}

// Each rule's thresholds (run length, stretch count, longest gap) swept across their value, so
// both sides of every comparison are compared with the reference.
TEST(CCharGridTest, ThresholdsMatchTheReferenceOnBothSides) {
    std::int32_t withGutter = 0;
    std::int32_t without = 0;
    const auto compare = [&](const std::vector<Mark>& marks) {
        const GridCounts counts = ExpectSameAsReference(300, 300, marks);
        (counts.gutters > 0 ? withGutter : without) += 1;
    };
    // Blank runs of 146..156 rows crossing 15 or 16 stretches, then gutter runs of as many.
    for (const std::int32_t step : {9, 10}) {
        for (std::int32_t length = 114; length <= 156; ++length) {
            SCOPED_TRACE(testing::Message() << "step " << step << ", run " << length);
            const std::vector<std::int32_t> ys = LinesFrom(10, step, 10 + length - 2);
            compare(GapColumnPage(ys, 10 + length, true));
            compare(GapColumnPage(ys, 10 + length, false));
        }
    }
    // A pause of 12 or 13 empty rows after the line at pauseAt: up to 12 rows a gutter run goes
    // on, past that the run ends 12 rows into the pause, so where it lies decides its length
    // and the step how many stretches it crosses.
    for (const std::int32_t step : {5, 6, 8}) {
        for (const std::int32_t emptyRows : {12, 13}) {
            for (std::int32_t pauseAt = 104; pauseAt <= 134; ++pauseAt) {
                SCOPED_TRACE(testing::Message() << "step " << step << ", pause of " << emptyRows
                                                << " after " << pauseAt);
                std::vector<std::int32_t> ys = LinesFrom(10, step, pauseAt);
                ys.push_back(pauseAt);
                for (const std::int32_t y : LinesFrom(pauseAt + 4 + emptyRows, step, 270)) {
                    ys.push_back(y);
                }
                compare(GapColumnPage(ys, 280, false));
            }
        }
    }
    EXPECT_GT(withGutter, 0);
    EXPECT_GT(without, 0);
}

} // namespace

} // namespace Vantrel::QST
