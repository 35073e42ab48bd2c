#include "convert/model/C_SinkWalks.h"

#include "convert/model/C_SinkItemUnderGlyph.h"
#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;
using ItemList = std::vector<const S_FixedPosSize_TextItem*>;

S_SinkGlyph GlyphAt(float x, float y) {
    S_SinkGlyph glyph;
    glyph.code = u'x';
    glyph.x = x;
    glyph.y = y;
    glyph.width = 5.0F;
    glyph.height = 10.0F;
    return glyph;
}

// The items along lookBack that may lie under the run's glyphs, for a glyph at (400, y) after
// the run `head`; null when the walk gives no list.
const std::vector<S_FixedPosSize_TextItem*>*
ItemsUnder(C_SinkWalks& walks, S_FixedPosSize_TextItem& head, float y) {
    const S_SinkGlyph glyph = GlyphAt(400.0F, y);
    return walks.ItemsMayLieUnder(head, C_SinkItemUnderGlyph(glyph, &head));
}

ItemList AsList(const std::vector<S_FixedPosSize_TextItem*>& items) {
    return {items.begin(), items.end()};
}

// The list is made for the run's head and the glyph's line; a glyph of another line makes it
// again, a change to an item shows only once the list is invalidated (the page content does so
// on every change it makes), and a chain that comes back to the head gives no list at all.
TEST(CSinkWalksTest, KeepsTheItemsThatMayLieUnderTheRunsGlyphs) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& upper = AddItem(page, u"upper", 100.0F, 100.0F);
    S_FixedPosSize_TextItem& lower = AddItem(page, u"lower", 100.0F, 200.0F);
    S_FixedPosSize_TextItem& head = AddItem(page, u"head", 300.0F, 100.0F);
    LinkItems(page, {&upper, &lower, &head});
    C_SinkWalks walks;

    const auto* items = ItemsUnder(walks, head, 100.0F);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(AsList(*items), ItemList{&upper});
    items = ItemsUnder(walks, head, 200.0F);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(AsList(*items), ItemList{&lower});

    lower.empty = 1;
    EXPECT_EQ(AsList(*ItemsUnder(walks, head, 200.0F)), ItemList{&lower}) << "kept";
    walks.Invalidate();
    EXPECT_EQ(AsList(*ItemsUnder(walks, head, 200.0F)), ItemList{});

    upper.lookBack = &head;
    walks.Invalidate();
    EXPECT_EQ(ItemsUnder(walks, head, 100.0F), nullptr);
}

// An item drawn earlier on the run's line stands in its way when its left edge lies between
// the run's left and the glyph; the band is taken again when the run's box changes.
TEST(CSinkWalksTest, FindsAnItemBetweenTheRunAndTheGlyph) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& mark = AddItem(page, u"X", 110.0F, 100.0F);
    S_FixedPosSize_TextItem& otherLine = AddItem(page, u"Y", 110.0F, 200.0F);
    S_FixedPosSize_TextItem& run = AddItem(page, u"ab", 100.0F, 100.0F);
    LinkItems(page, {&mark, &otherLine, &run});
    C_SinkWalks walks;
    struct Case {
        const char* name;
        float runBaseline;
        float glyphX;
        bool inTheWay;
    };
    const Case cases[] = {
        {"PastTheMark", 100.0F, 120.0F, true},
        {"BeforeTheMark", 100.0F, 105.0F, false},
        {"RunMovedToTheOtherLine", 200.0F, 120.0F, true},
        {"RunMovedOffBothLines", 300.0F, 120.0F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.baseline = c.runBaseline;
        run.top = c.runBaseline - 10.0F;
        EXPECT_EQ(walks.ItemInTheWay(run, c.glyphX), c.inTheWay);
    }
}

} // namespace

} // namespace Vantrel::QST
