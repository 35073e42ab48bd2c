/*
 * Pins down how two items are joined: when a blank goes in, which part leads, what a shift moves
 * and which items are skipped. The tests place items on a page through the fixture and then
 * compare the text, positions, fonts and extents of the merged item. The expected numbers rest on
 * glyphs 5 wide and on a two-character item having fonts 100 and 101.
 */
#include "convert/model/MergeTextItems.h"

#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::MakePageContent;

// Gaps of 1 and 3 units lie on either side of the 2.5 limit, half a glyph width. Each is tried
// with the left and with the right item as the target, and the text must come out the same.
TEST(MergeTextItemsTest, InsertsABlankOnlyForAVisibleGap) {
    struct Case {
        float gapInGlyphWidths;
        bool otherFirst;
        std::u16string text;
    };
    const Case cases[] = {
        {0.2F, false, u"1234"},
        {0.6F, false, u"12 34"},
        {0.2F, true, u"1234"},
        {0.6F, true, u"12 34"},
    };
    for (const Case& c : cases) {
        S_FixedPosSize_PageContent page = MakePageContent();
        // "12" at 100..110, "34" after it; glyph width 5.
        S_FixedPosSize_TextItem& left = AddItem(page, u"12", 100.0F);
        S_FixedPosSize_TextItem& right = AddItem(page, u"34", 110.0F + 5.0F * c.gapInGlyphWidths);
        // Different common fonts force the merged one to 0. The right item is the target in the
        // otherFirst cases, so there the cleared isNumber shows.
        left.commonFontId = 7;
        right.commonFontId = 8;
        right.isNumber = 1;
        S_FixedPosSize_TextItem& item = c.otherFirst ? right : left;
        const S_FixedPosSize_TextItem& other = c.otherFirst ? left : right;
        // Saved before the merge, since the right item may be the target and its left then becomes
        // 100.
        const float secondStart = right.left;
        ASSERT_TRUE(MergeTextItems(item, other, -1));
        EXPECT_EQ(item.Text(), c.text);
        EXPECT_EQ(item.text[static_cast<std::size_t>(item.length)], u'\0');
        EXPECT_FLOAT_EQ(item.left, 100.0F);
        EXPECT_FLOAT_EQ(item.right, right.right);
        EXPECT_EQ(item.commonFontId, 0);
        EXPECT_EQ(item.isNumber, 0);
        // The second part is the last two characters: index 2 in "1234" and 3 in "12 34".
        const std::size_t secondAt = c.text.size() - 2;
        EXPECT_FLOAT_EQ(item.xPositions[secondAt], secondStart);
        EXPECT_EQ(item.fontIds[0], 100);
        EXPECT_EQ(item.fontIds[secondAt], 100);
        if (c.text.size() == 5) {
            EXPECT_EQ(item.fontIds[2], 101); // the blank takes the first part's last font
            EXPECT_FLOAT_EQ(item.xPositions[2], 110.0F);
        }
        EXPECT_GT(item.capacity, item.length);
        EXPECT_EQ(item.text.size(), static_cast<std::size_t>(item.capacity));
    }
}

TEST(MergeTextItemsTest, StackedItemsGoInReadingOrderAndShiftMovesTheFirstPart) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& lower = AddItem(page, u"ab", 102.0F, 112.0F);
    S_FixedPosSize_TextItem& upper = AddItem(page, u"cd", 100.0F, 100.0F);
    // Overlapping spans: the upper one is first although it starts further left.
    ASSERT_TRUE(MergeTextItems(lower, upper, 40));
    // Moved to 40, the first part ends far left of the second: a blank joins them.
    EXPECT_EQ(lower.Text(), u"cd ab");
    // The upper item moves by 100 - 40 = 60, so its end goes from 110 to 50, where the blank sits.
    // The second part keeps its own position, 102.
    EXPECT_FLOAT_EQ(lower.left, 40.0F);
    EXPECT_FLOAT_EQ(lower.xPositions[0], 40.0F);
    EXPECT_FLOAT_EQ(lower.xPositions[2], 50.0F);
    EXPECT_FLOAT_EQ(lower.xPositions[3], 102.0F);
    EXPECT_FLOAT_EQ(lower.baseline, 112.0F); // the item's line stays
}

// The hidden item and the picture both hold "zz", so the flags alone keep that text out. The
// unchanged right edge shows that the merge returned before touching the extents.
TEST(MergeTextItemsTest, ItemsWithoutTextAreNotMerged) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& item = AddItem(page, u"ab", 100.0F);
    S_FixedPosSize_TextItem& hidden = AddItem(page, u"zz", 112.0F);
    hidden.empty = 1;
    S_FixedPosSize_TextItem& picture = AddItem(page, u"zz", 112.0F);
    picture.isGraphic = 1;
    S_FixedPosSize_TextItem& blank = AddItem(page, u"", 112.0F);
    for (const S_FixedPosSize_TextItem* other : {&hidden, &picture, &blank}) {
        EXPECT_TRUE(MergeTextItems(item, *other, -1));
        EXPECT_EQ(item.Text(), u"ab");
        EXPECT_FLOAT_EQ(item.right, 110.0F);
    }
}

} // namespace

} // namespace Vantrel::QST
