/*
 * Builds pages of text items and checks which copies RemoveOverprintedDuplicates hides. The
 * function walks the linked list, so each test links its items before the call. The order of that
 * list also decides which copy is the earlier one and stays visible.
 */
#include "convert/model/RemoveOverprintedDuplicates.h"

#include "convert/model/testing/TextItemFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::VisibleTexts;

TEST(RemoveOverprintedDuplicatesTest, KeepsOneCopyOfOverstruckTextAndEveryDistinctItem) {
    struct Case {
        const char* name;
        std::u16string secondText;
        float dx;
        float dy;
        std::int32_t angle;
        bool picture;
        bool removed;
    };
    // Height 10: offsets under 3 units count as the same place.
    const Case cases[] = {
        {"fake bold", u"Bold", 0.5F, 0.3F, 0, false, true},
        {"exact copy", u"Bold", 0.0F, 0.0F, 2, false, true},
        {"shifted too far", u"Bold", 3.5F, 0.0F, 0, false, false},
        {"next line", u"Bold", 0.0F, 12.0F, 0, false, false},
        {"other text", u"Bolt", 0.0F, 0.0F, 0, false, false},
        {"shorter text", u"Bol", 0.0F, 0.0F, 0, false, false},
        {"longer text", u"Bolder", 0.0F, 0.0F, 0, false, false},
        {"turned", u"Bold", 0.0F, 0.0F, 3, false, false},
        {"picture", u"Bold", 0.0F, 0.0F, 0, true, false},
    };
    // The angles 2 and 3 sit on either side of the limit, which is a difference under 3.
    for (const Case& c : cases) {
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& first = AddItem(page, u"Bold", 10.0F);
        // An unrelated item between the two copies, so the match cannot depend on their being
        // neighbours in the list.
        S_FixedPosSize_TextItem& other = AddItem(page, u"x", 50.0F, 300.0F);
        S_FixedPosSize_TextItem& second = AddItem(page, c.secondText, 10.0F + c.dx, 100.0F + c.dy);
        second.angle = c.angle;
        // A picture is no candidate at all, so even the same text in the same place stays.
        second.isGraphic = c.picture ? 1 : 0;
        LinkItems(page, {&first, &other, &second});
        RemoveOverprintedDuplicates(page);
        EXPECT_EQ(first.empty, 0) << c.name;
        EXPECT_EQ(other.empty, 0) << c.name;
        EXPECT_EQ(second.empty != 0, c.removed) << c.name;
    }
}

TEST(RemoveOverprintedDuplicatesTest, ThreeStrikesLeaveTheFirstAndManyRunsStayDistinct) {
    S_FixedPosSize_PageContent page = MakePageContent();
    std::vector<S_FixedPosSize_TextItem*> items;
    for (int strike = 0; strike < 3; ++strike) {
        // Lefts of 10, 10.3 and 10.6 all lie within 3 of the first strike, which hides both
        // others.
        items.push_back(&AddItem(page, u"Title", 10.0F + 0.3F * static_cast<float>(strike)));
    }
    // A page of many equal dot runs on different lines: none is a duplicate of another.
    for (int line = 0; line < 2000; ++line) {
        items.push_back(&AddItem(page, u"....", 10.0F, 120.0F + 12.0F * static_cast<float>(line)));
    }
    // Strikes of one dot run drawn far apart in the list still meet.
    items.push_back(&AddItem(page, u"....", 10.2F, 120.0F + 12.0F * 7.0F + 0.5F));
    // A baseline of 130 would lie only 2 from the run at 132 and could match it; as NaN it is no
    // candidate and stays out of the sort by baseline.
    S_FixedPosSize_TextItem& bad = AddItem(page, u"....", 10.0F, 130.0F);
    bad.baseline = std::nanf("");
    items.push_back(&bad);
    LinkItems(page, items);
    RemoveOverprintedDuplicates(page);
    EXPECT_NE(items[items.size() - 2]->empty, 0);
    EXPECT_EQ(bad.empty, 0);
    const std::vector<std::u16string> texts = VisibleTexts(page);
    // One title, 2000 dot runs and the item with the NaN baseline remain.
    ASSERT_EQ(texts.size(), 2002U);
    EXPECT_EQ(texts.front(), u"Title");
    EXPECT_EQ(items[0]->empty, 0);
}

} // namespace

} // namespace Vantrel::QST
