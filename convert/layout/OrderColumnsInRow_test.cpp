/*
 * Checks that columns within one row and line group end up following the left edges, both after
 * the real analysis and on hand-set values. The first test runs AnalysePage, NumberRows and
 * NumberColumns before the call, while the others write row, lineGroup and column straight into
 * the items, so they depend on the ordering step alone. Results are read back in drawing order,
 * which is the order of the specs passed to AddSelectedItems.
 */
#include "convert/layout/OrderColumnsInRow.h"

#include "convert/layout/AnalysePage.h"
#include "convert/layout/NumberColumns.h"
#include "convert/layout/NumberRows.h"
#include "convert/layout/S_LayoutLimits.h"
#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

// A full line of a paragraph; the line under test is its last line.
constexpr std::u16string_view kProse = u"Xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";

using Vantrel::Testing::AddSelectedItems;
using Vantrel::Testing::MakePageContent;

// Lists columns in drawing order, not left to right, so a correctly ordered line drawn from right
// to left reads as descending numbers.
std::vector<std::int32_t> Columns(const std::vector<S_FixedPosSize_TextItem*>& items) {
    std::vector<std::int32_t> columns;
    for (const S_FixedPosSize_TextItem* item : items) {
        columns.push_back(item->column);
    }
    return columns;
}

TEST(OrderColumnsInRowTest, TextLineItemsNumberInDrawingOrderThenLeftToRight) {
    S_FixedPosSize_PageContent page = MakePageContent();
    // One text line drawn right part first.
    const auto items = AddSelectedItems(page, {{u"world", 36.0F, 136.0F},
                                               {u"Hello", 10.0F, 136.0F},
                                               {kProse, 10.0F, 100.0F},
                                               {kProse, 10.0F, 112.0F},
                                               {kProse, 10.0F, 124.0F}});
    // The numbering steps must come first, because OrderColumnsInRow only exchanges columns that
    // the items already carry. "world" is drawn first and gets column 1, "Hello" gets 2; the call
    // then swaps them because "Hello" starts at 10 and "world" at 36. The prose items have no
    // partner to swap with and keep column 1.
    AnalysePage(page, 1, nullptr);
    NumberRows(page);
    NumberColumns(page, nullptr);
    ASSERT_EQ(items[0]->textLine, 1);
    EXPECT_EQ(Columns(items), (std::vector<std::int32_t>{1, 2, 1, 1, 1}));
    EXPECT_EQ(page.columnCount, 2);
    OrderColumnsInRow(page);
    EXPECT_EQ(Columns(items), (std::vector<std::int32_t>{2, 1, 1, 1, 1}));
}

// Traces the first case: b (left 20) finds no lower column to its right and c (left 30) has
// nothing to its right. Then a (left 10, column 3) swaps with b, giving a 1 and b 3, and c's 2 is
// no longer lower than a's 1. The result in drawing order is 3, 2, 1.
TEST(OrderColumnsInRowTest, OnePassOverPairsIsNotAFullSort) {
    S_FixedPosSize_PageContent page = MakePageContent();
    // Drawn at lefts 20, 30, 10. A sort would give the item at 20 column 2; the pass gives it 3.
    const auto items = AddSelectedItems(
        page, {{u"b", 20.0F, 100.0F}, {u"c", 30.0F, 100.0F}, {u"a", 10.0F, 100.0F}});
    struct Case {
        const char* name;
        std::vector<std::int32_t> before;
        std::vector<std::int32_t> after;
    };
    const Case cases[] = {
        {"in drawing order", {1, 2, 3}, {3, 2, 1}},
        {"first two exchanged", {2, 1, 3}, {3, 2, 1}},
        {"already left to right", {2, 3, 1}, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets all three fields again, since the call rewrites the columns in place and
        // the next case would otherwise start from the previous result.
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i]->row = 1;
            items[i]->lineGroup = 0;
            items[i]->column = c.before[i];
        }
        OrderColumnsInRow(page);
        EXPECT_EQ(Columns(items), c.after);
    }
}

TEST(OrderColumnsInRowTest, OnlyItemsOfOneRowAndGroupSwap) {
    S_FixedPosSize_PageContent page = MakePageContent();
    const auto items = AddSelectedItems(page, {{u"b", 20.0F, 100.0F},
                                               {u"a", 10.0F, 100.0F},
                                               {u"d", 20.0F, 112.0F},
                                               {u"c", 10.0F, 100.0F}});
    // Only b and c share row 1 and group 0. They hold columns 5 and 8, and c lies to the left of
    // b, so they swap to 8 and 5. Item a differs in group and d in row, so 6 and 7 stay.
    const std::int32_t rows[] = {1, 1, 2, 1};
    const std::int32_t groups[] = {0, 1, 0, 0};
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->row = rows[i];
        items[i]->lineGroup = groups[i];
        items[i]->column = 5 + static_cast<std::int32_t>(i);
    }
    OrderColumnsInRow(page);
    EXPECT_EQ(Columns(items), (std::vector<std::int32_t>{8, 6, 7, 5}));
}

TEST(OrderColumnsInRowTest, AVeryLongRowIsSortedByLeft) {
    S_FixedPosSize_PageContent page = MakePageContent();
    std::vector<Vantrel::Testing::ItemSpec> specs;
    // One item above the limit is the smallest row that takes the sorting branch, as the limit
    // itself still uses the pass over pairs.
    const std::size_t count = S_LayoutLimits::kMaxItemsPerOrderedRow + 1;
    for (std::size_t i = 0; i < count; ++i) {
        // Lefts fall from 10 * count to 10 in drawing order while the columns rise from 1, so
        // sorting has to reverse the numbers: the first item drawn is rightmost and gets the last
        // column.
        specs.push_back({u"x", 10.0F * static_cast<float>(count - i), 100.0F});
    }
    const auto items = AddSelectedItems(page, specs);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->row = 1;
        items[i]->lineGroup = 0;
        items[i]->column = static_cast<std::int32_t>(i) + 1;
    }
    OrderColumnsInRow(page);
    EXPECT_EQ(items.front()->column, static_cast<std::int32_t>(count));
    EXPECT_EQ(items.back()->column, 1);
    EXPECT_EQ(items[1]->column, static_cast<std::int32_t>(count) - 1);
}

} // namespace

} // namespace Vantrel::QST
