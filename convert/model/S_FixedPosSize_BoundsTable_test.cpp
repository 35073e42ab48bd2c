/*
 * Exercises the bounds table through its public calls: lengths that survive a reset, edges
 * gathered from several boxes, and indices at and past the limits. Each test, and each case of the
 * last one, builds a fresh table, so no edge or overflow flag carries over.
 */
#include "convert/model/S_FixedPosSize_BoundsTable.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

TEST(SFixedPosSizeBoundsTableTest, ColumnTextLengthsOnlyRise) {
    S_FixedPosSize_BoundsTable table;
    table.RaiseColumnTextLength(4, 12);
    table.RaiseColumnTextLength(4, 3);
    EXPECT_EQ(table.ColumnTextLength(4), 12);
    table.ResetTable();
    EXPECT_EQ(table.ColumnTextLength(4), 12) << "the table reset keeps the text lengths";
}

TEST(SFixedPosSizeBoundsTableTest, EdgesCollectPerColumnAndOverall) {
    S_FixedPosSize_BoundsTable table;
    // Neither box of column 2 wins every edge: left 8 and bottom 25 come from the second, right 40
    // and top 5 from the first. Column 3 then sets the table's right and top.
    table.AddItemBox(2, 10, 5, 40, 15);
    table.AddItemBox(2, 8, 7, 30, 25);
    table.AddItemBox(3, 50, 1, 90, 12);
    EXPECT_EQ(table.ColumnLeft(2), 8.0F);
    EXPECT_EQ(table.ColumnRight(2), 40.0F);
    EXPECT_EQ(table.ColumnTop(2), 5.0F);
    EXPECT_EQ(table.ColumnBottom(2), 25.0F);
    EXPECT_EQ(table.ColumnLeft(5), 100000.0F) << "untouched columns keep the start value";
    EXPECT_EQ(table.tableLeft, 8.0F);
    EXPECT_EQ(table.tableRight, 90.0F);
    EXPECT_EQ(table.tableTop, 1.0F);
    EXPECT_EQ(table.maxColumn, 3);
    EXPECT_FALSE(table.overflowed);
}

TEST(SFixedPosSizeBoundsTableTest, ColumnsAndRowsBeyondTheTableDegradeInsteadOfOverrunning) {
    struct Case {
        const char* name;
        int column;
        int row;
        bool overflows;
    };
    // Each overflowing case has just one index out of range, so the flag can be traced to it.
    constexpr Case kCases[] = {{"LastColumnAndRow", 999, 999, false},
                               {"ColumnPastEnd", 1000, 0, true},
                               {"RowPastEnd", 0, 1000, true},
                               {"NegativeColumn", -1, 0, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_BoundsTable table;
        table.AddItemBox(c.column, 1, 2, 3, 4);
        table.RaiseColumnTextLength(c.column, 5);
        table.SetRowGap(c.row, 6);
        EXPECT_EQ(table.overflowed, c.overflows);
        EXPECT_EQ(table.tableRight, 3.0F) << "the table edges still take the item";
        // RowPastEnd overflows while its column 0 is valid, so ColumnRight still has a value
        // there.
        EXPECT_EQ(table.ColumnRight(c.column).has_value(),
                  !c.overflows || (c.column >= 0 && c.column < 1000));
    }
}

} // namespace

} // namespace Vantrel::QST
