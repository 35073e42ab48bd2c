/*
 * Checks the row numbers, row keys and page totals on a single-line page, on a page with two
 * tables around a paragraph, and on a page that was not analysed. The first two run the analysis
 * before the numbering, since rows are looked up in the lines it leaves behind.
 */
#include "convert/layout/NumberRows.h"

#include "convert/layout/AnalysePage.h"
#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddSelectedItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TableRows;

// The third item lies between the other two horizontally, which must not matter: the shared
// baseline of 100 gives one row with key 100.
TEST(NumberRowsTest, AllOnOneBaselineIsOneRow) {
    S_FixedPosSize_PageContent page = MakePageContent();
    const auto items = AddSelectedItems(
        page, {{u"One", 10.0F, 100.0F}, {u"Two", 200.0F, 100.0F}, {u"Three", 90.0F, 100.0F}});
    AnalysePage(page, 1, nullptr);
    NumberRows(page);
    EXPECT_EQ(page.rowCount, 1);
    for (const S_FixedPosSize_TextItem* item : items) {
        EXPECT_EQ(item->row, 1);
        EXPECT_EQ(item->rowKey, 100);
    }
}

// The first table fills rows 1 and 2, the four paragraph lines rows 3 to 6 and the second table
// rows 7 and 8.
TEST(NumberRowsTest, RowsCountFromTheTopAndTrackTheHighestTableGroup) {
    S_FixedPosSize_PageContent page = MakePageContent();
    // A table, a paragraph far below it, then a second table.
    const std::vector<float> lefts = {10.0F, 150.0F, 300.0F};
    auto specs = TableRows({{u"Aa", u"Bb", u"Cc"}, {u"Dd", u"Ee", u"Ff"}}, lefts, 100.0F);
    for (int i = 0; i < 4; ++i) {
        specs.push_back(
            {u"Some running text across the page", 10.0F, 300.0F + 12.0F * static_cast<float>(i)});
    }
    for (const auto& cell :
         TableRows({{u"Gg", u"Hh", u"Ii"}, {u"Jj", u"Kk", u"Ll"}}, lefts, 500.0F)) {
        specs.push_back(cell);
    }
    const auto items = AddSelectedItems(page, specs);
    // A deselected item takes no part in the analysis, so its row stays at -1 in the expected
    // list, while its neighbours still form row 1.
    items[1]->selected = 0;
    AnalysePage(page, 1, nullptr);
    NumberRows(page);
    std::vector<std::int32_t> rows;
    for (const S_FixedPosSize_TextItem* item : items) {
        rows.push_back(item->row);
    }
    EXPECT_EQ(rows, (std::vector<std::int32_t>{1, -1, 1, 2, 2, 2, 3, 4, 5, 6, 7, 7, 7, 8, 8, 8}));
    EXPECT_EQ(page.rowCount, 8);
    // The two tables are groups 0 and 1; the paragraph between them separates them without adding
    // to the count.
    EXPECT_EQ(page.maxTableGroup, 1);
    EXPECT_EQ(items[6]->textLine, 1);
    EXPECT_EQ(items[6]->rowKey, 300);
}

// Row 0 marks an item that was looked at but found no line, unlike the -1 of an item that was
// skipped. The row count stays 0 as well.
TEST(NumberRowsTest, WithoutAnalysisNoItemFindsALine) {
    S_FixedPosSize_PageContent page = MakePageContent();
    const auto items = AddSelectedItems(page, {{u"One", 10.0F, 100.0F}});
    NumberRows(page);
    EXPECT_EQ(items[0]->row, 0);
    EXPECT_EQ(items[0]->rowKey, -1);
    EXPECT_EQ(page.rowCount, 0);
}

} // namespace

} // namespace Vantrel::QST
