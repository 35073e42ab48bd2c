/*
 * Checks that taking an item out of a page's list repairs the links around it. The first test
 * removes and frees an item at each position, and the second only unlinks, so the item can still
 * be examined afterwards.
 */
#include "convert/model/UnlinkTextItem.h"

#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::VisibleTexts;

TEST(UnlinkTextItemTest, LinksTheNeighboursToEachOther) {
    struct Case {
        const char* name;
        int removed;
        std::vector<std::u16string> left;
    };
    const Case cases[] = {
        {"first", 0, {u"b", u"c"}},
        {"middle", 1, {u"a", u"c"}},
        {"last", 2, {u"a", u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem* items[] = {&AddItem(page, u"a", 100.0F),
                                            &AddItem(page, u"b", 110.0F),
                                            &AddItem(page, u"c", 120.0F)};
        LinkItems(page, {items[0], items[1], items[2]});
        S_FixedPosSize_TextItem& gone = *items[c.removed];
        // Frees the item, so neither `gone` nor its slot in `items` may be read after this.
        RemoveTextItem(page, gone);
        EXPECT_EQ(VisibleTexts(page), c.left);
        EXPECT_EQ(page.ItemCount(), 2U);
        const S_FixedPosSize_TextItem* before = nullptr;
        // Walks the survivors, expecting `prev` and `lookBack` to name the item just passed, or
        // null for the head. When b is removed, c has to inherit a from b in both fields.
        for (const S_FixedPosSize_TextItem* item = page.items; item != nullptr; item = item->next) {
            EXPECT_EQ(item->prev, before);
            EXPECT_EQ(item->lookBack, before);
            before = item;
        }
    }
}

TEST(UnlinkTextItemTest, LeavesOtherLinksAndUnlinkedItemsAlone) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& a = AddItem(page, u"a", 100.0F);
    S_FixedPosSize_TextItem& b = AddItem(page, u"b", 110.0F);
    S_FixedPosSize_TextItem& c = AddItem(page, u"c", 120.0F);
    LinkItems(page, {&a, &b, &c});
    c.lookBack = &a; // c was finished after a, not after b
    // Created after LinkItems ran, so it belongs to no chain, and unlinking it must not move the
    // head.
    S_FixedPosSize_TextItem& loose = AddItem(page, u"x", 300.0F);
    UnlinkTextItem(page, loose);
    EXPECT_EQ(page.items, &a);
    UnlinkTextItem(page, b);
    EXPECT_EQ(a.next, &c);
    EXPECT_EQ(c.prev, &a);
    EXPECT_EQ(c.lookBack, &a);
    EXPECT_EQ(b.next, nullptr);
    EXPECT_EQ(b.prev, nullptr);
    EXPECT_EQ(b.lookBack, nullptr);
    // Unlinking leaves ownership with the page, which is why b's cleared links can still be read
    // above.
    EXPECT_TRUE(page.OwnsItem(&b));
}

} // namespace

} // namespace Vantrel::QST
