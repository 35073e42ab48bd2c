/*
 * Runs the page analysis followed by the flow layout and checks the returned head, the numbering
 * on the drawn items and the header mark. Two tests then run the reading grid on the same page,
 * which shows where its result matches the flow layout and where the column order differs.
 */
#include "convert/layout/BuildFlowLayout.h"

#include "convert/layout/AnalysePage.h"
#include "convert/layout/BuildReadingGrid.h"
#include "convert/layout/testing/LayoutFixture.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/ScopedSwitch.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

// A full line of a paragraph; the line under test is its last line.
constexpr std::u16string_view kProse = u"Xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";

using Vantrel::Testing::AddSelectedItems;
using Vantrel::Testing::MakePageContent;

TEST(BuildFlowLayoutTest, APageWithoutAnalysedItemsGivesNoResult) {
    S_FixedPosSize_PageContent page = MakePageContent();
    const auto items = AddSelectedItems(page, {{u"Hidden", 10.0F, 100.0F}});
    items[0]->selected = 0;
    // Both pointers start out set, so finding them null afterwards shows that the layout clears
    // them even without a result.
    page.current = items[0];
    page.lastFinished = items[0];
    AnalysePage(page, 1, nullptr);
    EXPECT_EQ(BuildFlowLayout(page, nullptr, true), nullptr);
    EXPECT_EQ(page.current, nullptr);
    EXPECT_EQ(page.lastFinished, nullptr);

    page.current = items[0];
    EXPECT_EQ(BuildReadingGrid(page, nullptr), nullptr);
    EXPECT_EQ(page.current, nullptr);
    EXPECT_EQ(page.rowCount, 0);
}

TEST(BuildFlowLayoutTest, NumbersRowsAndOrdersTheColumnsOfARow) {
    S_FixedPosSize_PageContent page = MakePageContent();
    // The last line of the page is added first, and its right word before its left one. Row 4 must
    // therefore come from the baseline 136, and column 2 from the left edge 36.
    const auto items = AddSelectedItems(page, {{u"world", 36.0F, 136.0F},
                                               {u"Hello", 10.0F, 136.0F},
                                               {kProse, 10.0F, 100.0F},
                                               {kProse, 10.0F, 112.0F},
                                               {kProse, 10.0F, 124.0F}});
    AnalysePage(page, 1, nullptr);
    static_cast<void>(BuildFlowLayout(page, nullptr, false));
    EXPECT_EQ(page.rowCount, 4);
    EXPECT_EQ(items[0]->row, 4);
    EXPECT_EQ(items[0]->column, 2);
    EXPECT_EQ(items[1]->column, 1);

    // The reading grid keeps the drawing order of a text line.
    static_cast<void>(BuildReadingGrid(page, nullptr));
    // The second layout overwrites the numbers of the first on the same items, and the word drawn
    // first now gets column 1.
    EXPECT_EQ(items[0]->column, 1);
    EXPECT_EQ(items[1]->column, 2);
}

TEST(BuildFlowLayoutTest, FindsTheHeaderOnlyWhenAsked) {
    ConversionOptions headers;
    headers.bHeader = true;
    headers.iHeader = 36;
    // The header options are on in both rounds, so only the function argument can change the
    // outcome.
    const ScopedSwitch options(g_conversionOptions, headers);
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        S_FixedPosSize_PageContent page = MakePageContent();
        AddSelectedItems(
            page,
            {{u"Running head", 10.0F, 30.0F}, {kProse, 10.0F, 100.0F}, {kProse, 10.0F, 112.0F}});
        AnalysePage(page, 1, nullptr);
        const S_FixedPosSize_TextItem* first = BuildFlowLayout(page, nullptr, asked);
        ASSERT_NE(first, nullptr);
        // The head comes first in the result either way; asking for headers changes its mark, not
        // its place.
        EXPECT_EQ(first->Text(), u"Running head");
        EXPECT_EQ(first->headerFooter, asked ? 1 : 0);
        ASSERT_NE(first->next, nullptr);
        EXPECT_EQ(first->next->headerFooter, 0);
    }
}

} // namespace

} // namespace Vantrel::QST
