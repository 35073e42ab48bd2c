/*
 * Builds short runs of result items and compares the bounds table with edges, gaps and counts
 * worked out by hand. Result links the cells and makes them the page's result list, and each test
 * then calls ComputeTableBounds on one of the returned items. The last two tests go past the
 * table's limits, once in columns and once in rows, and check what is still stored and where the
 * report ends up.
 */
#include "convert/layout/ComputeTableBounds.h"

#include "common/RecordingMessageListener.h"
#include "convert/layout/testing/LayoutFixture.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddSelectedItems;
using Vantrel::Testing::MakePageContent;

struct Cell {
    std::int32_t row;
    std::int32_t column;
    float left;
    float baseline;
    // Cells share group 0 unless a test says otherwise, so by default they form one run.
    std::int32_t lineGroup = 0;
};

// Result items of one run, linked as the cell builders link them.
std::vector<S_FixedPosSize_TextItem*> Result(S_FixedPosSize_PageContent& page,
                                             const std::vector<Cell>& cells) {
    std::vector<Vantrel::Testing::ItemSpec> specs;
    for (const Cell& cell : cells) {
        specs.push_back({u"Cell", cell.left, cell.baseline});
    }
    auto items = AddSelectedItems(page, specs);
    // The item specs carry only text and position, so the grid values are filled in afterwards,
    // matched by index.
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->row = cells[i].row;
        items[i]->column = cells[i].column;
        items[i]->lineGroup = cells[i].lineGroup;
    }
    page.result = page.items;
    return items;
}

TEST(ComputeTableBoundsTest, RowsColumnsEdgesAndGaps) {
    S_FixedPosSize_PageContent page = MakePageContent();
    // The expected edges follow from boxes 20 wide and 10 high: the cell at 150 ends at 170, the
    // one at 12 ends at 32, and baseline 100 gives a top of 90.
    const auto items = Result(page, {{2, 1, 10.0F, 100.0F},
                                     {2, 2, 150.0F, 100.0F},
                                     {3, 1, 12.0F, 114.0F},
                                     {4, 1, 10.0F, 200.0F, 1}});
    ComputeTableBounds(page, *items[0]);
    const S_FixedPosSize_BoundsTable& bounds = page.Bounds();
    EXPECT_EQ(bounds.rowCount, 2) << "the item of group 1 ends the run";
    EXPECT_EQ(bounds.RowGap(0), 0.0F);
    // The second row's gap is its baseline less the first row's, 114 - 100.
    EXPECT_EQ(bounds.RowGap(1), 14.0F);
    EXPECT_EQ(bounds.maxColumn, 2);
    EXPECT_EQ(bounds.tableLeft, 10.0F);
    EXPECT_EQ(bounds.tableRight, 170.0F);
    EXPECT_EQ(bounds.tableTop, 90.0F);
    EXPECT_EQ(bounds.tableBottom, 114.0F);
    EXPECT_EQ(bounds.ColumnLeft(1), 10.0F);
    EXPECT_EQ(bounds.ColumnRight(1), 32.0F);
    EXPECT_EQ(bounds.ColumnBottom(1), 114.0F);
    EXPECT_EQ(bounds.ColumnLeft(2), 150.0F);
    EXPECT_EQ(bounds.ColumnTop(2), 90.0F);
    EXPECT_EQ(bounds.ColumnLeft(3), 100000.0F) << "untouched columns keep their start value";
}

TEST(ComputeTableBoundsTest, PassesOverHiddenItemsAndStartsAfresh) {
    S_FixedPosSize_PageContent page = MakePageContent();
    const auto items =
        Result(page, {{1, 1, 10.0F, 100.0F}, {9, 9, 500.0F, 900.0F, 5}, {2, 1, 10.0F, 112.0F}});
    // The hidden item differs in row, column, group and position, so it would end the run or spoil
    // the edges if it were not passed over.
    items[1]->empty = 1;
    // The first call fills the table from the last item alone; the second must start from a reset
    // table and find both rows.
    ComputeTableBounds(page, *items[2]);
    ComputeTableBounds(page, *items[0]);
    const S_FixedPosSize_BoundsTable& bounds = page.Bounds();
    EXPECT_EQ(bounds.rowCount, 2);
    EXPECT_EQ(bounds.RowGap(1), 12.0F);
    EXPECT_EQ(bounds.tableBottom, 112.0F);
    EXPECT_EQ(bounds.maxColumn, 1);
}

TEST(ComputeTableBoundsTest, AColumnPastTheTableDegradesWithOneReportPerPage) {
    Vantrel::Common::RecordingMessageListener listener;
    const Vantrel::Common::ScopedMessageListener installed(listener);
    S_FixedPosSize_PageContent page = MakePageContent();
    // Column 999 is the last one the table holds, so 1000 and 1001 are both outside it.
    const auto items = Result(
        page, {{1, 999, 10.0F, 100.0F}, {1, 1000, 150.0F, 100.0F}, {2, 1001, 10.0F, 112.0F}});
    ComputeTableBounds(page, *items[0]);
    // The repeated call meets the same overflow, yet the listener must still hold a single entry.
    ComputeTableBounds(page, *items[0]);
    const S_FixedPosSize_BoundsTable& bounds = page.Bounds();
    EXPECT_TRUE(bounds.overflowed);
    EXPECT_EQ(bounds.ColumnLeft(999), 10.0F);
    EXPECT_EQ(bounds.ColumnLeft(1000), std::nullopt);
    // The item in column 1001 still opens the second row, since rows are counted whatever the
    // column.
    EXPECT_EQ(bounds.rowCount, 2);
    ASSERT_EQ(listener.Entries().size(), 1U);
    EXPECT_EQ(listener.Entries()[0].severity, 2U);
    // Only the first 37 characters are compared, which leaves the rest of the message open.
    EXPECT_EQ(listener.Entries()[0].text.substr(0, 37), u"Amount of tokens in the row is > 1000");
}

TEST(ComputeTableBoundsTest, RowsPastTheTableGoToTheLogInAnUnattendedConversion) {
    Vantrel::Common::RecordingMessageListener listener;
    const Vantrel::Common::ScopedMessageListener installed(listener);
    std::vector<std::string> logged;
    {
        const Vantrel::Testing::ScopedLogRecorder sink;
        const ScopedSwitch unattended(g_bUnattendedConversion, std::uint8_t{1});
        S_FixedPosSize_PageContent page = MakePageContent();
        std::vector<Cell> cells;
        // One row more than the table holds, each 10 units below the one before.
        for (std::int32_t row = 1; row <= 1001; ++row) {
            cells.push_back({row, 1, 10.0F, 10.0F * static_cast<float>(row)});
        }
        const auto items = Result(page, cells);
        ComputeTableBounds(page, *items[0]);
        EXPECT_EQ(page.Bounds().rowCount, 1000) << "the rows the table holds";
        // Index 999 is the last stored gap, that of row 1000: 10000 - 9990.
        EXPECT_EQ(page.Bounds().RowGap(999), 10.0F);
        // The lines are copied out here because the recorder ends with this block.
        logged = sink.lines;
    }
    // With the unattended switch on, the report goes to the log and the listener gets nothing.
    EXPECT_TRUE(listener.Entries().empty());
    EXPECT_EQ(logged, (std::vector<std::string>{"Amount of rows exceeds the limit (page #-1)"}));
}

} // namespace

} // namespace Vantrel::QST
