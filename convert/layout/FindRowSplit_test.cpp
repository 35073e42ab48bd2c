/*
 * Builds flow blocks of one column from rows of items and checks the row that FindRowSplit
 * returns, or -1. The least column width is the fixture's 1944 twips.
 */
#include "convert/layout/FindRowSplit.h"

#include "convert/layout/testing/FlowBlockFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

TEST(FindRowSplitTest, AWideColumnThatSplitsInTwo) {
    struct Case {
        const char* name;
        std::int32_t splitRows; // rows of two sub-columns after 3 rows across the column
        std::int32_t startRow;
        std::int32_t expected;
    };
    // Nine split rows are rows 4 to 12 with 18 items, well above the 8 that two sub-columns must
    // exceed. Starting after row 5 leaves rows 6 to 12 with 14 items, so row 6 is the answer.
    // Three split rows give only 6 items.
    const Case cases[] = {
        {"SplitsAtRowFour", 9, 0, 4},
        {"SearchesOnlyAfterTheStartRow", 9, 5, 6},
        {"TooFewItemsPerSubColumn", 3, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vantrel::Testing::FlowBlockFixture block;
        for (std::int32_t row = 1; row <= 3; ++row) {
            (void)block.Item(row, 72, 500, 1);
        }
        for (std::int32_t row = 4; row < 4 + c.splitRows; ++row) {
            (void)block.Item(row, 72, 250, 1);
            (void)block.Item(row, 270, 500, 1);
        }
        block.Column(1440, 10000);

        EXPECT_EQ(FindRowSplit(block.context, block.columns, block.items, std::nullopt, c.startRow),
                  c.expected);
    }
}

TEST(FindRowSplitTest, AStructureBrokenWithinFourRowsIsNoSplit) {
    Vantrel::Testing::FlowBlockFixture block;
    for (std::int32_t row = 1; row <= 3; ++row) {
        (void)block.Item(row, 72, 250, 1);
        (void)block.Item(row, 270, 500, 1);
    }
    // These items overlap both 72 to 250 and 270 to 500, so a start at row 1 breaks after 3 rows.
    // Starts from row 4 on find a single sub-column.
    for (std::int32_t row = 4; row <= 12; ++row) {
        (void)block.Item(row, 200, 300, 1); // across both sub-columns
    }
    block.Column(1440, 10000);
    EXPECT_EQ(FindRowSplit(block.context, block.columns, block.items, 0, 0), -1);
}

TEST(FindRowSplitTest, AColumnTooNarrowForTwoIsNotSearched) {
    Vantrel::Testing::FlowBlockFixture block;
    for (std::int32_t row = 1; row <= 12; ++row) {
        (void)block.Item(row, 72, 150, 1);
        (void)block.Item(row, 160, 240, 1);
    }
    block.Column(1440, 4800); // 3360 twips: not more than twice 1944
    EXPECT_EQ(FindRowSplit(block.context, block.columns, block.items, std::nullopt, 0), -1);
}

} // namespace

} // namespace Vantrel::QST
