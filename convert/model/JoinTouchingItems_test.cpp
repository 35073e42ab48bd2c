/*
 * Checks the join on small hand-linked pages, by the visible texts and by the links left behind.
 * Each page opens with a head item on a far baseline, because the join starts at the second item
 * and the items under test must come after it.
 */
#include "convert/model/JoinTouchingItems.h"

#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::VisibleTexts;

using Texts = std::vector<std::u16string>;

TEST(JoinTouchingItemsTest, MergesItemsThatTouchOnOneLine) {
    struct Case {
        const char* name;
        float gap;      // from the first item's right to the second's left
        float baseline; // of the second
        Texts texts;
    };
    // The first item ends at 110. Gaps of 0.2 and -0.3 lie inside the 0.4 limit and 0.5 lies
    // outside; the last case has no gap at all, so only its baseline, 12 units off, keeps the
    // items apart.
    const Case cases[] = {
        {"touching", 0.2F, 100.0F, {u"abcd"}},
        {"overlapping", -0.3F, 100.0F, {u"abcd"}},
        {"apart", 0.5F, 100.0F, {u"ab", u"cd"}},
        {"next line", 0.0F, 112.0F, {u"ab", u"cd"}},
    };
    for (const Case& c : cases) {
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& head = AddItem(page, u"Title", 10.0F, 40.0F);
        S_FixedPosSize_TextItem& first = AddItem(page, u"ab", 100.0F);
        S_FixedPosSize_TextItem& second = AddItem(page, u"cd", 110.0F + c.gap, c.baseline);
        S_FixedPosSize_TextItem& last = AddItem(page, u"z", 200.0F, 300.0F);
        LinkItems(page, {&head, &first, &second, &last});
        JoinTouchingItems(page);
        Texts expected{u"Title"};
        expected.insert(expected.end(), c.texts.begin(), c.texts.end());
        expected.push_back(u"z");
        EXPECT_EQ(VisibleTexts(page), expected) << c.name;
        // In the joined cases the second item has been deleted, so the checks here may use only
        // first and last.
        if (c.texts.size() == 1) {
            EXPECT_EQ(page.ItemCount(), 3U) << c.name;
            EXPECT_EQ(first.next, &last);
            EXPECT_EQ(last.prev, &first);
            EXPECT_EQ(last.lookBack, &first);
            // The overlapped part was moved clear of the first before it joined.
            EXPECT_GT(first.xPositions[2], 109.99F) << c.name;
        }
    }
}

// Traces the step back: from c, b, a the first swap gives b, c, a and the second b, a, c; the walk
// then returns to b and swaps it with a. The head's baseline of 40 stops it from going further.
TEST(JoinTouchingItemsTest, PutsALineDrawnRightToLeftInOrderBeforeJoining) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& c = AddItem(page, u"c", 110.0F);
    S_FixedPosSize_TextItem& a = AddItem(page, u"a", 100.0F);
    S_FixedPosSize_TextItem& b = AddItem(page, u"b", 105.0F);
    S_FixedPosSize_TextItem& head = AddItem(page, u"Head", 10.0F, 40.0F);
    LinkItems(page, {&head, &c, &b, &a});
    JoinTouchingItems(page);
    // Ordered a, b, c; b is joined to a, and the walk goes on after it.
    EXPECT_EQ(VisibleTexts(page), (Texts{u"Head", u"ab", u"c"}));
    // Stops at the last item because the body reads item->next. Both back links of c must name the
    // joined item, since b, once its neighbour, is gone.
    for (const S_FixedPosSize_TextItem* item = page.items; item->next != nullptr;
         item = item->next) {
        EXPECT_EQ(item->next->prev, item);
        EXPECT_EQ(item->next->lookBack, item);
    }
}

} // namespace

} // namespace Vantrel::QST
