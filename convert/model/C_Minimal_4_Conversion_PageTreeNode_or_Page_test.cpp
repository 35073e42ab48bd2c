/*
 * Checks the page object's own bookkeeping through TestPage, without a source document: rule
 * tables allocated on demand, sorting within the used counts, the row line limit and the size
 * caption. Each test builds its own pages, so none depends on another's state or order.
 */
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"

#include "convert/model/testing/TestPage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

using Vantrel::Testing::TestPage;

namespace {

TEST(CMinimal4ConversionPageTreeNodeOrPageTest, RuleTablesExistOnlyOnceThePageIsCaptured) {
    // A large document makes one page object per page; none may carry its rule tables unasked.
    std::vector<TestPage> pages(2000);
    // ASSERT ends the test at the first failing page instead of reporting up to 2000 of them.
    for (const TestPage& page : pages) {
        ASSERT_EQ(page.RuleTables(), nullptr);
    }
    S_CapturedRuleTables& tables = pages[7].CaptureRuleTables();
    EXPECT_EQ(&pages[7].CaptureRuleTables(), &tables);
    EXPECT_EQ(pages[7].RuleTables(), &tables);
    EXPECT_EQ(pages[8].RuleTables(), nullptr);
}

TEST(CMinimal4ConversionPageTreeNodeOrPageTest, SortsOnlyTheUsedRulesAndToleratesDamagedCounts) {
    TestPage page;
    SortVerticalLines(page); // never captured: nothing to do
    auto& tables = page.CaptureRuleTables();
    tables.vRules[0].x = 30;
    // The NaN sits between 30 and 10, so a sort that took it as equal to both could leave those
    // two out of order.
    tables.vRules[1].x = std::nan("");
    tables.vRules[2].x = 10;
    tables.vRules[3].x = 5; // beyond the count: stays
    page.vRuleCount = 3;
    SortVerticalLines(page);
    EXPECT_EQ(tables.vRules[0].x, 10);
    EXPECT_EQ(tables.vRules[1].x, 30);
    EXPECT_TRUE(std::isnan(tables.vRules[2].x));
    EXPECT_EQ(tables.vRules[3].x, 5);

    tables.hRules[0] = {0, 1, 20, 1};
    tables.hRules[1] = {0, 1, 20, 2};
    tables.hRules[2] = {0, 1, 5, 3};
    page.hRuleCount = 1000000; // a damaged count never reads past the table
    SortHorizontalLines(page);
    // The count is cut to the table's 1000 entries: the unused rules fill 0 to 996, y = 5 lands at
    // 997 and the two at y = 20 take 998 and 999.
    EXPECT_EQ(tables.hRules[997].stamp, 3) << "997 unused rules at y = 0 sort first";
    EXPECT_EQ(tables.hRules[999].stamp, 2);
    page.hRuleCount = 3;
    // Filled again because the sort above moved these three rules to the table's end.
    tables.hRules[0] = {0, 1, 20, 1};
    tables.hRules[1] = {0, 1, 20, 2};
    tables.hRules[2] = {0, 1, 5, 3};
    SortHorizontalLines(page);
    EXPECT_EQ(tables.hRules[0].stamp, 3);
    EXPECT_EQ(tables.hRules[1].stamp, 1) << "equal rules keep their order";
    EXPECT_EQ(tables.hRules[2].stamp, 2);
}

TEST(CMinimal4ConversionPageTreeNodeOrPageTest, RowLinesAreBoundedByTheUsersLimit) {
    TestPage page;
    EXPECT_TRUE(page.SetRowLines(std::vector<std::int32_t>(1000, 5)));
    EXPECT_EQ(page.rowLineCount, 1000);
    EXPECT_FALSE(page.SetRowLines(std::vector<std::int32_t>(1001, 5)));
    // Still 1000, so the refused list did not replace the stored one.
    EXPECT_EQ(page.rowLineCount, 1000);
}

TEST(CMinimal4ConversionPageTreeNodeOrPageTest, SizeCaptionInInches) {
    struct Case {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        std::int32_t rotation;
        const char* caption;
    };
    // Points divided by 72, to three significant digits without trailing zeros: 595 / 72 = 8.264
    // gives 8.26 and 1 / 72 gives 0.0139. A turn of 90 swaps the sides, one of 180 does not.
    constexpr Case kCases[] = {{"Letter", 612, 792, 0, "8.5 x 11 in"},
                               {"LetterTurned", 612, 792, 90, "11 x 8.5 in"},
                               {"A4", 595, 842, 180, "8.26 x 11.7 in"},
                               {"Tiny", 1, 0, 0, "0.0139 x 0 in"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TestPage page;
        page.width = c.width;
        page.height = c.height;
        page.rotation = c.rotation;
        page.FormatSizeCaption();
        EXPECT_EQ(page.caption, c.caption);
        EXPECT_EQ(page.captionLength, static_cast<std::int32_t>(page.caption.size()));
    }
}

} // namespace

} // namespace Vantrel::QST
