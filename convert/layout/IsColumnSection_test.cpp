/*
 * Builds flow blocks item by item and checks both the verdict and the columns left afterwards,
 * since the call alters them. Items are placed in page units but columns are given in twips, 20 to
 * the unit, so the two sets of numbers must describe the same places.
 */
#include "convert/layout/IsColumnSection.h"

#include "convert/layout/testing/FlowBlockFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

// What the items of one column of a test block are like.
enum class Kind { Text, Numbers, ShortText };

TEST(IsColumnSectionTest, Cases) {
    struct Case {
        const char* name;
        std::vector<Kind> columns;
        // At 20 twips to the unit, 18 is 360 and passes, while 80 is 1600 and exceeds the 1440
        // allowed.
        float gap; // page units between columns
        bool expected;
        std::size_t expectedColumns;
    };
    const Case cases[] = {
        {"TwoTextColumns", {Kind::Text, Kind::Text}, 18, true, 2},
        {"MoreThanAnInchApart", {Kind::Text, Kind::Text}, 80, false, 2},
        {"TextBesideFigures", {Kind::Text, Kind::Numbers}, 18, true, 2},
        {"AllFigures", {Kind::Numbers, Kind::Numbers, Kind::Numbers}, 18, false, 3},
        {"FiguresInsideJoinTheirRightNeighbour",
         {Kind::Text, Kind::Numbers, Kind::Text},
         18,
         true,
         2},
        {"AShortMiddleColumnJoinsItsRightNeighbour",
         {Kind::Text, Kind::ShortText, Kind::Text},
         18,
         true,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vantrel::Testing::FlowBlockFixture block;
        float left = 72;
        std::int32_t column = 1;
        for (Kind kind : c.columns) {
            // Ten rows beside twenty fall below the 14 that a column needs here to avoid being
            // short.
            const std::int32_t rows = kind == Kind::ShortText ? 10 : 20;
            for (std::int32_t row = 1; row <= rows; ++row) {
                // Figures stand right-aligned and short in their column.
                const bool figure = kind == Kind::Numbers;
                // A figure takes 40 of the column's 140 units, so the column misses the 60 percent
                // fill as well as having too many numbers.
                block.Item(row, figure ? left + 100 : left, left + 140, column).isNumber =
                    figure ? 1 : 0;
            }
            block.Column(static_cast<std::int64_t>(left * 20),
                         static_cast<std::int64_t>((left + 140) * 20));
            left += 140 + c.gap;
            ++column;
        }

        EXPECT_EQ(IsColumnSection(block.context, block.columns, block.items), c.expected);
        // The count tells a verdict reached through a join from one reached without: three columns
        // of figures are refused as they stand.
        EXPECT_EQ(block.columns.Count(), c.expectedColumns);
    }
}

TEST(IsColumnSectionTest, NarrowColumnsAreJoinedFirst) {
    Vantrel::Testing::FlowBlockFixture block;
    for (std::int32_t row = 1; row <= 20; ++row) {
        (void)block.Item(row, 72, 200, 1);
        (void)block.Item(row, 220, 260, 2); // 800 twips: narrower than a column may be
        (void)block.Item(row, 280, 420, 3);
    }
    // The outer columns are 2560 and 2800 wide, which sends the narrow middle one to the left.
    block.Column(1440, 4000);
    block.Column(4400, 5200);
    block.Column(5600, 8400);
    EXPECT_TRUE(IsColumnSection(block.context, block.columns, block.items));
    EXPECT_EQ(block.Lefts(), (std::vector<std::int64_t>{1440, 5600}))
        << "into the left neighbour, the narrower of the two";
    // The second item added is the middle column's first row, which must now carry the number of
    // the column it joined.
    EXPECT_EQ(block.items[1]->flowColumn, 1);
}

} // namespace

} // namespace Vantrel::QST
