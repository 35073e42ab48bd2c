/*
 * Checks what ResolveOverlay does to a page of three items: a text, an item laid on it and a last
 * item behind them. OverlayPage sets up that list with the glyphs of the lower text at known
 * places, so the characters an overlay covers can be counted by hand. The two items use different
 * fonts, which lets the tests see from the font ids where a glyph came from and whether it was
 * underlined. ExpectItemGone checks the list links once the overlay has been consumed.
 */
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/testing/TestDocument.h"
#include "convert/model/testing/TextItemFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::TestDocument;
using Vantrel::Testing::VisibleTexts;

// A page of the test document holding `under` (glyphs 5 apart from 100, font 10 in font `plain`)
// and an item laid on it, linked before a last item "z".
struct OverlayPage {
    // Declared before the page and the font ids, which are initialised from it in declaration
    // order.
    TestDocument document;
    S_FixedPosSize_PageContent page{1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, nullptr};
    std::int32_t plain = document.Fonts().Add(10.0);
    std::int32_t other = document.Fonts().Add(12.0);
    S_FixedPosSize_TextItem* under = nullptr;
    S_FixedPosSize_TextItem* item = nullptr;
    S_FixedPosSize_TextItem* tail = nullptr;

    OverlayPage(std::u16string_view underText,
                std::u16string_view itemText,
                float itemLeft,
                float itemStep = 5.0F,
                float itemBaseline = 100.0F) {
        under = &AddItem(page, underText, 100.0F);
        // Half of this, 5, is how far a dot's baseline may lie from the text's.
        under->lastGlyphHeight = 10.0F;
        std::fill(under->fontIds.begin(), under->fontIds.end(), plain);
        item = &AddItem(page, itemText, itemLeft, itemBaseline, itemStep);
        std::fill(item->fontIds.begin(), item->fontIds.end(), other);
        item->overlays = 1;
        item->overlaid = under;
        tail = &AddItem(page, u"z", 300.0F);
        LinkItems(page, {under, item, tail});
    }
    std::vector<std::int32_t> UnderFonts() const {
        return {under->fontIds.begin(), under->fontIds.begin() + under->length};
    }
    // The item behind has to be relinked through next, prev and lookBack, so each is checked.
    void ExpectItemGone() const {
        EXPECT_EQ(page.ItemCount(), 2U);
        EXPECT_EQ(under->next, tail);
        EXPECT_EQ(tail->prev, under);
        EXPECT_EQ(tail->lookBack, under);
    }
};

TEST(ResolveOverlayTest, AnUnderscoreRunUnderlinesTheTextItLiesOn) {
    struct Case {
        const char* name;
        std::u16string run;
        float baseline;
        bool underlined;
    };
    // The baselines are 1 and 6 off the text's, on either side of the limit of half its mean font
    // size.
    const Case cases[] = {
        {"underscores", u"____", 101.0F, true},
        {"underscores and blanks", u"_ __", 101.0F, true},
        {"too far below the text", u"____", 106.0F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayPage fixture(u"abcdefgh", c.run, 110.0F, 5.0F, c.baseline);
        EXPECT_TRUE(fixture.page.ResolveOverlay(*fixture.item));
        fixture.ExpectItemGone();
        const std::int32_t p = fixture.plain;
        const std::int32_t u = fixture.document.Fonts().FindOrAddMarked(p);
        // Were u equal to p, the underlined and the plain list would look alike.
        ASSERT_NE(u, p);
        // The run covers glyphs 2 to 6; one glyph more to the left is underlined with them.
        const std::vector<std::int32_t> expected =
            c.underlined ? std::vector<std::int32_t>{p, u, u, u, u, u, u, p}
                         : std::vector<std::int32_t>(8, p);
        EXPECT_EQ(fixture.UnderFonts(), expected);
        EXPECT_EQ(fixture.under->Text(), u"abcdefgh");
    }
}

TEST(ResolveOverlayTest, ADotLaidOnTextJoinsIt) {
    struct Case {
        const char* name;
        float left;
        float baseline;
        bool consumed;
        std::vector<std::u16string> texts;
    };
    // The dot at 110 goes in before the c, which starts there. At 100.5 it ends up ahead of the a.
    // A baseline 20 off is past the limit of 5, so the dot is not on the text and, being hidden,
    // is refused.
    const Case cases[] = {
        {"between two glyphs", 110.0F, 100.0F, true, {u"ab.cdefgh", u"z"}},
        {"at the start, appended", 100.5F, 100.0F, true, {u".abcdefgh", u"z"}},
        {"off the baseline, left hidden", 110.0F, 120.0F, false, {u"abcdefgh", u"z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayPage fixture(u"abcdefgh", u".", c.left, 2.0F, c.baseline);
        fixture.item->empty = 1; // finishing hides every lone dot
        EXPECT_EQ(fixture.page.ResolveOverlay(*fixture.item), c.consumed);
        EXPECT_EQ(VisibleTexts(fixture.page), c.texts);
        if (c.consumed) {
            fixture.ExpectItemGone();
        } else {
            EXPECT_EQ(fixture.page.ItemCount(), 3U);
        }
    }
}

TEST(ResolveOverlayTest, TextLaidOnTextReplacesWhatItCovers) {
    struct Case {
        const char* name;
        std::u16string under;
        std::u16string item;
        float left;
        float step;
        std::u16string result;
    };
    // XY at 110 takes the places of c and d. XYZ starts nearer ab's start and ends nearer its end,
    // so it replaces ab; with a step of 1, XY ends near ab's start as well, so both texts are
    // kept.
    const Case cases[] = {
        {"inside", u"abcdefgh", u"XY", 110.0F, 5.0F, u"abXYefgh"},
        {"over the start", u"abcdefgh", u"XY", 100.0F, 5.0F, u"XYcdefgh"},
        {"over all of a short item", u"ab", u"XYZ", 99.0F, 5.0F, u"XYZ"},
        {"before a short item", u"ab", u"XY", 99.0F, 1.0F, u"XYab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayPage fixture(c.under, c.item, c.left, c.step);
        EXPECT_TRUE(fixture.page.ResolveOverlay(*fixture.item));
        EXPECT_EQ(VisibleTexts(fixture.page), (std::vector<std::u16string>{c.result, u"z"}));
        fixture.ExpectItemGone();
        // The text buffer must stay terminated right behind its new length.
        EXPECT_EQ(fixture.under->text[static_cast<std::size_t>(fixture.under->length)], u'\0');
    }
}

TEST(ResolveOverlayTest, TextOnAnUnderscoreRunIsUnderlined) {
    OverlayPage fixture(u"ab____gh", u"XY", 110.0F);
    EXPECT_TRUE(fixture.page.ResolveOverlay(*fixture.item));
    EXPECT_EQ(fixture.under->Text(), u"abXY__gh");
    const std::int32_t marked = fixture.document.Fonts().FindOrAddMarked(fixture.other);
    // XY sits on the first two underscores, so characters 2 and 3 bring the item's own font,
    // marked; the underscore at 4 keeps the plain one.
    EXPECT_EQ(fixture.under->fontIds[2], marked);
    EXPECT_EQ(fixture.under->fontIds[3], marked);
    EXPECT_EQ(fixture.under->fontIds[4], fixture.plain);
}

TEST(ResolveOverlayTest, LeavesItemsItCannotResolve) {
    {
        // One page serves all refusals, because a refused call leaves the items as they were.
        OverlayPage fixture(u"abcdefgh", u"XY", 110.0F);
        fixture.item->empty = 1;
        EXPECT_FALSE(fixture.page.ResolveOverlay(*fixture.item));
        // Visible again, so that the refusals below come from the pointer alone.
        fixture.item->empty = 0;
        fixture.item->overlaid = nullptr;
        EXPECT_FALSE(fixture.page.ResolveOverlay(*fixture.item));
        fixture.item->overlaid = fixture.item;
        EXPECT_FALSE(fixture.page.ResolveOverlay(*fixture.item));
        S_FixedPosSize_PageContent elsewhere{1.0, 1.0, 1.0, 1.0, 1.0, nullptr, 0, nullptr};
        // Same text and place as the real lower item, so only its belonging to another page can
        // cause the refusal.
        fixture.item->overlaid = &AddItem(elsewhere, u"abcdefgh", 100.0F);
        EXPECT_FALSE(fixture.page.ResolveOverlay(*fixture.item));
        EXPECT_EQ(fixture.page.ItemCount(), 3U);
    }
    // Without a font table nothing is underlined, and the run still goes.
    OverlayPage fixture(u"abcdefgh", u"____", 110.0F);
    fixture.document.fontTable.reset();
    EXPECT_TRUE(fixture.page.ResolveOverlay(*fixture.item));
    EXPECT_EQ(fixture.UnderFonts(), std::vector<std::int32_t>(8, fixture.plain));
}

} // namespace

} // namespace Vantrel::QST
