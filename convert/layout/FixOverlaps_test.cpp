/*
 * Checks how a word that overlaps a neighbour of another size is moved clear of it or merged into
 * it. Each test puts a large and a small word on a page, links them into the result list, then
 * calls either the pair function or the walk over the whole list. Linking comes before the call
 * because the walk runs over that list.
 */
#include "convert/layout/FixOverlaps.h"

#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddCellItem;
using Vantrel::Testing::LinkResult;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::ResultTexts;

// A 20-point word from 10 to 60 (top 80, baseline 100) and a smaller word starting near its end.
struct Overlap {
    // The default top of 90 differs from the big word's 80, which rules out a merge; passing 80
    // makes the tops equal.
    explicit Overlap(std::u16string_view smallText, float smallLeft, float smallTop = 90.0F) {
        big = &AddCellItem(page, u"Big", 10, 1, 1);
        big->right = big->inkEnd = 60;
        big->top = 80;
        big->meanFontSize = 20;
        small = &AddCellItem(page, smallText, smallLeft, 1, 2);
        small->top = smallTop;
    }
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem* big = nullptr;
    S_FixedPosSize_TextItem* small = nullptr;
};

// The small word starts at 55, inside the big one that ends at 60. A move puts it 5 units past
// that edge, at 65, so it travels 10 units in all.
TEST(FixOverlapsTest, FixOverlapPairMovesASmallerItemOutOfALargerOne) {
    struct Case {
        const char* name;
        std::u16string_view text;
        bool thirdItemInTheWay;
        OverlapFix expected;
        float expectedLeft;
    };
    const Case cases[] = {
        {"MovedFiveUnitsRight", u"small", false, OverlapFix::Moved, 65},
        {"AmountsAreLeftAlone", u"$5", false, OverlapFix::None, 55},
        {"DecimalsAreLeftAlone", u".50", false, OverlapFix::None, 55},
        {"NoMoveOntoAnotherItem", u"small", true, OverlapFix::None, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Overlap o(c.text, 55);
        std::vector<S_FixedPosSize_TextItem*> items{o.big, o.small};
        if (c.thirdItemInTheWay) {
            items.push_back(&AddCellItem(o.page, u"x", 85, 1, 3));
        }
        LinkResult(o.page, items);
        // Read before the call, so that the glyph positions can be shown to shift by the same
        // amount as left: 10 units after a move, 0 otherwise.
        const float glyph = o.small->xPositions[0];

        EXPECT_EQ(FixOverlapPair(o.page, *o.small, o.big, false), c.expected);

        EXPECT_FLOAT_EQ(o.small->left, c.expectedLeft);
        EXPECT_FLOAT_EQ(o.small->xPositions[0] - glyph, c.expectedLeft - 55);
    }
}

TEST(FixOverlapsTest, ATinyOverlapOfEqualTopsIsMergedUnlessForbidden) {
    for (bool forbidden : {false, true}) {
        SCOPED_TRACE(forbidden);
        // Starting at 59.5 against a right edge of 60 gives an overlap of half a unit.
        Overlap o(u"end", 59.5F, 80.0F);
        o.small->baseline = 100;
        LinkResult(o.page, {o.big, o.small});
        const std::size_t before = o.page.ItemCount();

        const OverlapFix fix = FixOverlapPair(o.page, *o.small, o.big, forbidden);

        // With merging forbidden the pair is not moved either. After a merge the small item is
        // deleted, so nothing below reads o.small.
        EXPECT_EQ(fix, forbidden ? OverlapFix::None : OverlapFix::Merged);
        EXPECT_EQ(o.page.ItemCount(), forbidden ? before : before - 1);
        EXPECT_EQ(Vantrel::Testing::ResultTexts(o.page).size(), forbidden ? 2U : 1U);
    }
}

TEST(FixOverlapsTest, FixOverlapsWalksTheResultList) {
    Overlap o(u"small", 55);
    auto& after = AddCellItem(o.page, u"after", 300, 1, 3);
    LinkResult(o.page, {o.big, o.small, &after});

    FixOverlaps(o.page);

    EXPECT_FLOAT_EQ(o.small->left, 65);
    EXPECT_FLOAT_EQ(after.left, 300);
    EXPECT_EQ(ResultTexts(o.page), (std::vector<std::u16string>{u"Big", u"small", u"after"}));
}

} // namespace

} // namespace Vantrel::QST
