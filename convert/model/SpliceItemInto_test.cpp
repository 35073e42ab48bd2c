/*
 * Checks splicing on small pages built by the fixture: the resulting text, the font of each
 * character, the links between neighbours and the number of items left. Refused calls must leave
 * the page as it was, and the right end must still be found for an item moved off the page.
 */
#include "convert/model/SpliceItemInto.h"

#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::VisibleTexts;

TEST(SpliceItemIntoTest, ReplacesThePartUnderTheItem) {
    struct Case {
        const char* name;
        std::u16string target; // glyphs 5 apart from 100
        std::u16string item;
        float itemLeft;
        float itemStep;
        std::u16string expected;
        std::vector<std::int32_t> fonts;
    };
    // The first case cuts the target at 110 and again at 120, so "cd" is replaced. In the second
    // the item reaches past the target's end, so no second cut is possible and "gh" is dropped. In
    // the third the rest is the single character "c", which cannot be split; it is kept because
    // the item's right end lies nearer to its left edge.
    const Case cases[] = {
        {"inside",
         u"abcdefgh",
         u"XY",
         110.0F,
         5.0F,
         u"abXYefgh",
         {100, 101, 200, 201, 104, 105, 106, 107}},
        {"over the end",
         u"abcdefgh",
         u"XYZ",
         130.0F,
         5.0F,
         u"abcdefXYZ",
         {100, 101, 102, 103, 104, 105, 200, 201, 202}},
        {"over the start of an uncut rest",
         u"abc",
         u"X",
         110.0F,
         2.0F,
         u"abXc",
         {100, 101, 200, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& target = AddItem(page, c.target, 100.0F);
        S_FixedPosSize_TextItem& item = AddItem(page, c.item, c.itemLeft, 100.0F, c.itemStep);
        for (std::int32_t i = 0; i < item.length; ++i) {
            // Font numbers from 200 up show which characters came from the item, so a font that
            // failed to move with its character is noticed.
            item.fontIds[static_cast<std::size_t>(i)] = 200 + i;
        }
        // A following item shows that the list is joined again once the spliced parts are gone.
        S_FixedPosSize_TextItem& tail = AddItem(page, u"z", 300.0F);
        LinkItems(page, {&target, &item, &tail});
        ASSERT_TRUE(SpliceItemInto(page, target, item));
        EXPECT_EQ(VisibleTexts(page), (std::vector<std::u16string>{c.expected, u"z"}));
        EXPECT_EQ(page.ItemCount(), 2U);
        const std::vector<std::int32_t> fonts(target.fontIds.begin(),
                                              target.fontIds.begin() + target.length);
        EXPECT_EQ(fonts, c.fonts);
        EXPECT_EQ(target.text[static_cast<std::size_t>(target.length)], u'\0');
        EXPECT_EQ(target.next, &tail);
        EXPECT_EQ(tail.prev, &target);
        EXPECT_EQ(tail.lookBack, &target);
    }
}

TEST(SpliceItemIntoTest, RefusesWhatItCannotSplice) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& target = AddItem(page, u"abcdefgh", 100.0F);
    S_FixedPosSize_TextItem& atStart = AddItem(page, u"XY", 100.0F);
    LinkItems(page, {&target, &atStart});
    // Both items start at 100, and a cut at the target's own left edge is refused.
    EXPECT_FALSE(SpliceItemInto(page, target, atStart));
    EXPECT_FALSE(SpliceItemInto(page, target, target));
    S_FixedPosSize_PageContent other = MakePageContent();
    // A left of 110 would be a valid cut, so only the ownership check can refuse this one.
    S_FixedPosSize_TextItem& stranger = AddItem(other, u"XY", 110.0F);
    EXPECT_FALSE(SpliceItemInto(page, target, stranger));
    EXPECT_EQ(VisibleTexts(page), (std::vector<std::u16string>{u"abcdefgh", u"XY"}));
    EXPECT_EQ(page.ItemCount(), 2U);
}

TEST(SpliceItemIntoTest, GlyphsRightEndOfAnItemMovedOffThePage) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& item = AddItem(page, u"__", 100.0F);
    EXPECT_FLOAT_EQ(GlyphsRightEnd(item), 110.0F);
    item.left = item.right = -100000.0F;
    EXPECT_FLOAT_EQ(GlyphsRightEnd(item), 110.0F); // last glyph at 105, 5 wide
}

} // namespace

} // namespace Vantrel::QST
