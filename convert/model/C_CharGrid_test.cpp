#include "convert/model/C_CharGrid.h"

#include <gtest/gtest.h>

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

} // namespace
