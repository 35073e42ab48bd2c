/*
 * Checks which items of a hand-linked run get hidden, and that the walk ends on lists that have no
 * proper end. The first test varies the end point and the middle item's text, then compares the
 * flags and positions of all three items.
 */
#include "convert/model/AbsorbUnderscoreRun.h"

#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;

// Where left and top of a hidden item are expected to be.
constexpr float kOff = -100000.0F;

// Three underscore items end to end at 100..115, 115..130 and 130..145, absorbed from the last.
TEST(AbsorbUnderscoreRunTest, HidesTheRunThatEndsAtThePoint) {
    struct Case {
        const char* name;
        float x;
        float y;
        std::u16string middle;
        std::vector<int> hidden; // first, middle, last
    };
    // The end point may miss by up to 1 unit each way: 144.2 is 0.8 short of 145 and passes, 150
    // is not. "_a_" starts with the code, so the walk goes on to the first item, while "a__" fails
    // on its first character and stops it.
    const Case cases[] = {
        {"the whole run", 145.0F, 100.0F, u"___", {1, 1, 1}},
        {"within a unit of its end", 144.2F, 100.6F, u"___", {1, 1, 1}},
        {"not at its end", 150.0F, 100.0F, u"___", {0, 0, 0}},
        {"not on its baseline", 145.0F, 102.0F, u"___", {0, 0, 0}},
        {"a mixed item is passed but kept", 145.0F, 100.0F, u"_a_", {1, 0, 1}},
        {"an item of other text ends the run", 145.0F, 100.0F, u"a__", {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& first = AddItem(page, u"___", 100.0F);
        S_FixedPosSize_TextItem& middle = AddItem(page, c.middle, 115.0F);
        S_FixedPosSize_TextItem& last = AddItem(page, u"___", 130.0F);
        first.selected = middle.selected = last.selected = 1;
        LinkItems(page, {&first, &middle, &last});
        AbsorbUnderscoreRun(&last, u'_', c.x, c.y);
        const std::vector<int> hidden = {first.empty, middle.empty, last.empty};
        EXPECT_EQ(hidden, c.hidden);
        // Kept items must be untouched: still selected, left at the first glyph's position and top
        // at 90, which is the baseline 100 less the height 10.
        for (const S_FixedPosSize_TextItem* item : {&first, &middle, &last}) {
            EXPECT_EQ(item->selected, item->empty != 0 ? 0 : 1);
            EXPECT_FLOAT_EQ(item->left, item->empty != 0 ? kOff : item->xPositions[0]);
            EXPECT_FLOAT_EQ(item->top, item->empty != 0 ? kOff : 90.0F);
        }
    }
}

TEST(AbsorbUnderscoreRunTest, StopsOnNullAndOnCycles) {
    AbsorbUnderscoreRun(nullptr, u'_', 0.0F, 0.0F);
    S_FixedPosSize_PageContent page = MakePageContent();
    // Each item ends where the other begins, and they name each other along lookBack.
    S_FixedPosSize_TextItem& a = AddItem(page, u"_a", 100.0F);
    S_FixedPosSize_TextItem& b = AddItem(page, u"_b", 110.0F);
    a.inkEnd = 110.0F;
    b.inkEnd = 100.0F;
    a.lookBack = &b;
    b.lookBack = &a;
    // Both items start with the code, so both are accepted, and x goes from 110 to 100 and back to
    // 110. The position checks would never end this walk, so WalkLookBack has to; the letters keep
    // both items from being hidden.
    AbsorbUnderscoreRun(&a, u'_', 110.0F, 100.0F);
    EXPECT_EQ(a.empty + b.empty, 0);
}

} // namespace

} // namespace Vantrel::QST
