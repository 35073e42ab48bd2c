/*
 * Checks the end-of-page routine with a fake builder that records what it is fed, and the page
 * kind decision on item lists linked by hand. The fixture wires one page, content and builder into
 * a draw, and its Draw helper stands in for a page drawing by filling the glyph list directly.
 * Tests that loop over cases make a new content for each one, because a built content takes no
 * more glyphs.
 */
#include "convert/model/C_FixedPosSize_Draw.h"

#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/testing/FakeTextItemBuilder.h"
#include "convert/model/testing/TestDraw.h"
#include "convert/model/testing/TestPage.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::FakeTextItemBuilder;
using Vantrel::Testing::TestDraw;
using Vantrel::Testing::TestPage;

struct DrawnGlyph {
    char16_t code;
    float x;
    float y;
};

class CFixedPosSizeDrawTest : public ::testing::Test {
  protected:
    CFixedPosSizeDrawTest() : content(1, 1, 1, 1, 1, nullptr, 0, &page) {
        page.width = 612;
        page.height = 792;
        draw.pageContent = &content;
        draw.pageObject = &page;
        draw.textItemBuilder = &builder;
    }

    void Draw(const std::vector<DrawnGlyph>& glyphs) {
        // The list is made without StartGlyphList, so these tests do not use the draw's kept
        // block.
        draw.glyphs = std::make_unique<S_FixedPosSize_GlyphList>();
        for (const DrawnGlyph& g : glyphs) {
            // A failed assertion here leaves only this helper; the calling test goes on.
            ASSERT_TRUE(
                AddDrawnGlyph(0, *draw.glyphs, nullptr, g.code, g.x, g.y, 4.0F, 10.0F, 0, 0));
        }
    }

    // The order of these members matters: `content` takes the address of `page`, and `draw` comes
    // last so that it is destroyed before the objects it points to.
    TestPage page;
    S_FixedPosSize_PageContent content;
    FakeTextItemBuilder builder;
    TestDraw draw;
};

TEST_F(CFixedPosSizeDrawTest, GlyphsDrawnOutOfOrderInALineReachTheSinkInReadingOrder) {
    struct Case {
        const char* name;
        std::vector<DrawnGlyph> glyphs;
        std::u16string_view expected;
    };
    // In the first case L at 10 goes before R at 30, then M at 20 goes between them. The next two
    // cases fence the row tolerance: a baseline 0.5 away still joins the row and is sorted by x,
    // while one exactly 1 away stays where it was drawn.
    const Case cases[] = {
        // F is the page's first glyph and S starts the row; R, L, M are drawn right to left.
        {"RightLeftMiddle",
         {{u'F', 0, 100}, {u'S', 0, 200}, {u'R', 30, 200}, {u'L', 10, 200}, {u'M', 20, 200}},
         u"FSLMR"},
        {"LeftOfRowStartBecomesRowStart",
         {{u'F', 0, 100}, {u'S', 50, 200}, {u'A', 10, 200.5F}},
         u"FAS"},
        {"BaselineOffByExactlyOneKeepsOrder",
         {{u'F', 0, 100}, {u'S', 50, 200}, {u'A', 10, 201}},
         u"FSA"},
        {"NewRowIsNotMovedBack", {{u'F', 0, 100}, {u'S', 50, 200}, {u'A', 10, 212}}, u"FSA"},
        {"FirstGlyphIsNeverMoved", {{u'F', 90, 200}, {u'S', 0, 200}, {u'T', 10, 200}}, u"FST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the previous case's content, `filled` would already be 1 and nothing would reach
        // the sink; with its sink, the codes would run together.
        S_FixedPosSize_PageContent fresh(1, 1, 1, 1, 1, nullptr, 0, &page);
        FakeTextItemBuilder sink;
        draw.pageContent = &fresh;
        draw.textItemBuilder = &sink;
        Draw(c.glyphs);
        draw.BuildTextItems();
        EXPECT_EQ(sink.codes, c.expected);
    }
}

TEST_F(CFixedPosSizeDrawTest, BuildingMarksThePageOnceAndHandsOnGridAndNextCodes) {
    page.rotation = 90;
    // Of the glyphs at x 0, 10 and 30 only the last lies beyond 20, hence the expected gaps "001".
    builder.gapFromX = 20.0F;
    Draw({{u'a', 0, 50}, {u'b', 10, 50}, {u'c', 30, 50}});
    // A leftover code from before the build, which must be gone afterwards.
    content.lastCode = u'x';
    draw.BuildTextItems();

    EXPECT_EQ(builder.begun, 1);
    EXPECT_EQ(builder.ended, 1);
    EXPECT_EQ(builder.gridWidth, 792) << "a page turned by 90 degrees swaps its grid";
    EXPECT_EQ(builder.gridHeight, 612);
    EXPECT_EQ(builder.glyphsAtBegin, 3U);
    EXPECT_EQ(builder.nextCodes, (std::u16string{u'b', u'c', u'\0'}));
    EXPECT_EQ(builder.gaps, u"001");
    EXPECT_EQ(content.lastCode, u'\0');
    EXPECT_EQ(content.filled, 1);
    EXPECT_EQ(page.captured, 1);
    EXPECT_EQ(draw.glyphs, nullptr);

    // Drawn again for the view: nothing is fed, the items stay as they were.
    Draw({{u'z', 0, 50}});
    draw.BuildTextItems();
    EXPECT_EQ(builder.codes, u"abc");
    EXPECT_EQ(content.ItemCount(), 3U);
}

TEST_F(CFixedPosSizeDrawTest, PageKindFollowsTextPicturesAndVectorDrawing) {
    struct Case {
        const char* name;
        bool text;
        bool picture;
        std::int32_t vectorPoints;
        std::uint8_t kind;
    };
    // TextOnly passes -1, the value BuildTextItems uses without a page object, and must not count
    // as vector drawing. PictureOnly expects 2, not 3, since there is neither text nor a vector
    // point beside the picture.
    constexpr Case kCases[] = {
        {"NothingAtAll", false, false, 0, 2},  {"OnlyVectorDrawing", false, false, 1, 3},
        {"TextOnly", true, false, -1, 1},      {"TextWithVectors", true, false, 5, 3},
        {"TextWithPicture", true, true, 0, 3}, {"PictureOnly", false, true, 0, 2}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent fresh(1, 1, 1, 1, 1, nullptr, 0, &page);
        // This item heads every list and keeps the `empty` state NewItem gave it. It must not
        // count as text, or NothingAtAll would give 1 instead of 2.
        S_FixedPosSize_TextItem* hidden = fresh.NewItem(0, 0, 0, 0);
        hidden->selected = 1;
        fresh.items = hidden;
        S_FixedPosSize_TextItem* last = hidden;
        // Adds the text item first and the picture second, each only when the case asks for it.
        for (bool graphic : {false, true}) {
            if ((graphic && !c.picture) || (!graphic && !c.text)) {
                continue;
            }
            S_FixedPosSize_TextItem* item = fresh.NewItem(0, 10, 10, 0);
            item->empty = 0;
            item->isGraphic = graphic ? 1 : 0;
            last->next = item;
            last = item;
        }
        EXPECT_EQ(DecidePageKind(fresh, c.vectorPoints), c.kind);
        EXPECT_EQ(hidden->selected, 0) << "empty items lose their selection";
    }
}

TEST_F(CFixedPosSizeDrawTest, PatternsSwitchIsTakenWhenTheDrawIsMade) {
    const ScopedSwitch off(g_bShadingsAndPatterns, std::uint8_t{0});
    // Each check makes a new draw because the constructor copies the switch; a draw that already
    // exists would not see the change.
    EXPECT_EQ(TestDraw().patternsSwitch, 0);
    g_bShadingsAndPatterns = 1;
    EXPECT_EQ(TestDraw().patternsSwitch, 1);
}

} // namespace

} // namespace Vantrel::QST
