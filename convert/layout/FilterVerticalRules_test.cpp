#include "convert/layout/FilterVerticalRules.h"

#include "convert/layout/testing/LayoutFixture.h"
#include "convert/model/testing/TestPage.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddCellItem;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TestPage;

std::vector<double> Xs(const std::vector<S_CapturedVRule>& rules) {
    std::vector<double> xs;
    for (const S_CapturedVRule& rule : rules) {
        xs.push_back(rule.x);
    }
    return xs;
}

TEST(FilterVerticalRulesTest, KeepsOneRuleOfEachCloseGroupAndNoneThroughText) {
    TestPage page;
    S_FixedPosSize_PageContent content = MakePageContent();
    S_FixedPosSize_TextItem& item = AddCellItem(content, u"through", 480, 1, 1, 100);
    content.result = &item;
    S_CapturedRuleTables& rules = page.CaptureRuleTables();
    // Least column width 1944 twips: rules closer than 97.2 units are one separator.
    rules.vRules[0] = {0, 100, 150};   // near the longest rule: dropped
    rules.vRules[1] = {0, 700, 100};   // the longest
    rules.vRules[2] = {0, 100, 300};   // kept
    rules.vRules[3] = {0, 100, 350};   // after a close earlier one: dropped
    rules.vRules[4] = {50, 150, 490};  // crosses the item's line: dropped
    rules.vRules[5] = {200, 300, 495}; // below the item: kept
    page.vRuleCount = 6;

    EXPECT_EQ(Xs(FilterVerticalRules(content, page, 1944)), (std::vector<double>{100, 300, 495}));
    EXPECT_EQ(page.vRuleCount, 6);
}

TEST(FilterVerticalRulesTest, NoRulesOnAPageNeverCapturedOrWithAHostileCount) {
    TestPage page;
    S_FixedPosSize_PageContent content = MakePageContent();
    EXPECT_TRUE(FilterVerticalRules(content, page, 1944).empty());
    EXPECT_TRUE(HorizontalRulesOf(page).empty());
    (void)page.CaptureRuleTables();
    page.vRuleCount = -3;
    page.hRuleCount = 1'000'000;
    EXPECT_TRUE(FilterVerticalRules(content, page, 1944).empty());
    EXPECT_EQ(HorizontalRulesOf(page).size(),
              static_cast<std::size_t>(S_CapturedRuleTables::kMaxRules));
}

} // namespace

} // namespace Vantrel::QST
