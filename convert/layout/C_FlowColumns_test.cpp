/*
 * Checks that changes to the columns carry through to the items' flowColumn numbers and to the
 * tied pairs, and that the limits refuse further entries. Each test builds a Block of evenly
 * spaced columns, changes it through the column object and compares the numbers read back from the
 * items.
 */
#include "convert/layout/C_FlowColumns.h"

#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddCellItem;
using Vantrel::Testing::MakePageContent;

// Columns at 0, 1000, 2000, ... (each 500 wide) with one item in each.
struct Block {
    // Each column is appended at the end, before its own item exists, so no earlier item is
    // renumbered while the block is built.
    explicit Block(std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) {
            const auto left = static_cast<std::int64_t>(1000 * k);
            EXPECT_TRUE(columns.Insert(k, {left, left + 500}, items));
            auto& item = AddCellItem(page, u"x", static_cast<float>(k), 1, 1);
            item.flowColumn = static_cast<std::int32_t>(k + 1);
            items.push_back(&item);
        }
    }
    std::vector<std::int32_t> FlowColumns() const {
        std::vector<std::int32_t> numbers;
        for (const auto* item : items) {
            numbers.push_back(item->flowColumn);
        }
        return numbers;
    }
    S_FixedPosSize_PageContent page = MakePageContent();
    C_FlowColumns columns;
    std::vector<S_FixedPosSize_TextItem*> items;
};

TEST(CFlowColumnsTest, InsertRenumbersTheItemsAfterIt) {
    Block block(3);
    ASSERT_TRUE(block.columns.Insert(1, {600, 700}, block.items));
    EXPECT_EQ(block.FlowColumns(), (std::vector<std::int32_t>{1, 3, 4}));
    EXPECT_EQ(block.columns[1].left, 600);
}

TEST(CFlowColumnsTest, JoinTakesTheHigherRightAndRenumbersItemsAndPairs) {
    Block block(4);
    block.columns.AddPair(0, 3);
    block.columns.AddPair(1, 2);
    // The higher index is passed first to show that the order does not matter. Columns 1 to 3
    // become column 1, so the pair (0, 3) turns into (0, 1) and (1, 2) collapses.
    block.columns.Join(3, 1, block.items);
    ASSERT_EQ(block.columns.Count(), 2U);
    EXPECT_EQ(block.columns[1].left, 1000);
    EXPECT_EQ(block.columns[1].right, 3500);
    EXPECT_EQ(block.FlowColumns(), (std::vector<std::int32_t>{1, 2, 2, 2}));
    EXPECT_TRUE(block.columns.Tied(0, 1));
    EXPECT_FALSE(block.columns.Tied(1, 1)) << "a pair inside the joined column is gone";
}

TEST(CFlowColumnsTest, CompactDropsColumnsWithoutItems) {
    Block block(4);
    // Moves the second item in with the third, which leaves the column at 1000 empty; the pair
    // tied to it must vanish with it.
    block.items[1]->flowColumn = 3;
    block.columns.AddPair(1, 3);
    block.columns.Compact(block.items);
    ASSERT_EQ(block.columns.Count(), 3U);
    EXPECT_EQ(block.columns[1].left, 2000);
    EXPECT_EQ(block.FlowColumns(), (std::vector<std::int32_t>{1, 2, 2, 3}));
    EXPECT_FALSE(block.columns.HasPairs());
}

TEST(CFlowColumnsTest, LimitsOfColumnsAndPairs) {
    Block block(C_FlowColumns::kMaxColumns);
    EXPECT_FALSE(block.columns.Insert(0, {-100, -50}, block.items));
    EXPECT_EQ(block.columns.Count(), C_FlowColumns::kMaxColumns);
    std::size_t pairs = 0;
    // Thirty columns offer 435 different pairs, well past the limit. Asking Tied right after each
    // AddPair counts just the accepted ones.
    for (std::size_t a = 0; a < 30; ++a) {
        for (std::size_t b = a + 1; b < 30; ++b) {
            block.columns.AddPair(a, b);
            pairs += block.columns.Tied(a, b) ? 1 : 0;
        }
    }
    EXPECT_EQ(pairs, C_FlowColumns::kMaxPairs);
    block.columns.AddPair(5, 5);
    EXPECT_FALSE(block.columns.Tied(5, 5));
}

} // namespace

} // namespace Vantrel::QST
