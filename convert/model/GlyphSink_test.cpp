/*
 * Feeds glyphs to a page one at a time, as a page interpreter would, and checks the items they
 * form. Each glyph either joins the current item, changes an earlier one, starts a new item or is
 * dropped; starting a new one finishes the one before, so many tests draw a further line just to
 * trigger that. FinishLastTextItem does the same for the item still open at the end. The tests
 * share one fixture whose document owns the font table, and those that loop over cases mostly
 * build a page of their own for each. Coordinates grow downwards, so a glyph's top is its baseline
 * minus its height.
 */
#include "convert/model/C_TextItemBuilder.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_OpaqueRegion.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/testing/FakePageAnnotations.h"
#include "convert/model/testing/TestDocument.h"
#include "convert/model/testing/TestPage.h"
#include "convert/model/testing/TextItemFixture.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::TestDocument;
using Vantrel::Testing::TestPage;
using Vantrel::Testing::VisibleTexts;

// A page of a document with a font table: glyphs of "Times New Roman" 10 units high and 5 wide
// on the baseline y 100 unless a test says otherwise.
class AddGlyphTest : public ::testing::Test {
  protected:
    // Leaves the fields it does not name at their defaults; tests set angle, stamp, colour or gap
    // on the returned copy before adding it.
    S_SinkGlyph Glyph(
        char16_t code, float x, float y = 100.0F, float width = 5.0F, float height = 10.0F) const {
        S_SinkGlyph glyph;
        glyph.code = code;
        glyph.x = x;
        glyph.y = y;
        glyph.width = width;
        glyph.height = height;
        glyph.font = times;
        return glyph;
    }

    // One glyph per character, `advance` apart from x.
    void Feed(std::u16string_view text,
              float x,
              float y = 100.0F,
              float advance = 5.0F,
              float height = 10.0F) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The advance serves as the glyph's width too, so the characters of one call touch and
            // a gap can arise only between calls.
            S_SinkGlyph glyph =
                Glyph(text[i], x + advance * static_cast<float>(i), y, advance, height);
            // The sink is told which character comes next in the string; the last one of a call
            // gets a null character.
            glyph.nextCode = i + 1 < text.size() ? text[i + 1] : u'\0';
            content.AddGlyph(glyph);
        }
    }

    // Counts along the next links, hidden items included, so tests can hold the chain against the
    // page's own ItemCount and notice an item lost or linked twice.
    std::size_t ListLength() const {
        std::size_t n = 0;
        for (const S_FixedPosSize_TextItem* item = content.items; item != nullptr;
             item = item->next) {
            ++n;
        }
        return n;
    }

    std::int32_t FontId(S_FixedPosSize_Font* font, double size, std::uint32_t colour = 0) {
        return document.Fonts().FindOrAdd(u'x', size, colour, font);
    }

    // The order of these members matters: the page content is built with pointers to the document
    // and the page, so both must exist before it and outlive it.
    TestDocument document;
    TestPage page;
    S_FixedPosSize_PageContent content{1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, &page};
    S_FixedPosSize_Font* times = document.Fonts().MakeFont(u"Times New Roman");
};

using TextList = std::vector<std::u16string>;

// The texts of every item of the list, hidden ones included.
TextList AllTexts(const S_FixedPosSize_PageContent& page) {
    TextList texts;
    for (const S_FixedPosSize_TextItem* item = page.items; item != nullptr; item = item->next) {
        texts.emplace_back(item->Text());
    }
    return texts;
}

// Five glyphs 5 wide from 100 end at 125, the last one starting at 120, and a height of 10 over
// baseline 100 puts the top at 90.
TEST_F(AddGlyphTest, WordsOfOneLineMakeOneItemWithItsBox) {
    Feed(u"Hello", 100.0F);
    ASSERT_NE(content.current, nullptr);
    EXPECT_EQ(content.items, content.current);
    const S_FixedPosSize_TextItem& item = *content.current;
    EXPECT_EQ(item.Text(), u"Hello");
    EXPECT_EQ(item.text[5], u'\0');
    EXPECT_FLOAT_EQ(item.left, 100.0F);
    EXPECT_FLOAT_EQ(item.inkEnd, 125.0F);
    EXPECT_FLOAT_EQ(item.baseline, 100.0F);
    EXPECT_FLOAT_EQ(item.top, 90.0F);
    EXPECT_FLOAT_EQ(item.meanGlyphWidth, 5.0F);
    EXPECT_FLOAT_EQ(item.xPositions[4], 120.0F);
    EXPECT_EQ(item.fontIds[0], FontId(times, 10.0));
    EXPECT_EQ(item.empty, 0);
    // The right edge, the mean size and the common font are read only after this call, because
    // they are computed when the item is finished, not as glyphs arrive.
    FinishLastTextItem(content);
    EXPECT_FLOAT_EQ(item.right, 125.0F);
    EXPECT_DOUBLE_EQ(item.meanFontSize, 10.0);
    EXPECT_EQ(item.commonFontId, FontId(times, 10.0));
    EXPECT_EQ(VisibleTexts(content), TextList{u"Hello"});
}

TEST_F(AddGlyphTest, AccentAndLetterOnOneSpotComposeInEitherOrder) {
    struct Case {
        const char* name;
        char16_t first;
        char16_t second;
    };
    // Both orders must give U+00E9 as a single character, and it must carry the letter's font id
    // even when the accent was stored first.
    const Case cases[] = {{"LetterFirst", u'e', u'\u00B4'}, {"AccentFirst", u'\u00B4', u'e'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page{1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, nullptr};
        // The accent comes in another colour, so its font id differs from the letter's.
        S_SinkGlyph first = Glyph(c.first, 100.0F);
        S_SinkGlyph second = Glyph(c.second, 100.0F);
        (c.first == u'e' ? second : first).textColour = 0xFF0000FFU;
        page.AddGlyph(first);
        page.AddGlyph(second);
        FinishLastTextItem(page);
        ASSERT_NE(page.items, nullptr);
        EXPECT_EQ(page.items->Text(), u"\u00E9");
        // FontId asks for colour 0, the letter's; the accent's entry with the other colour must
        // not have replaced it.
        EXPECT_EQ(page.items->fontIds[0], FontId(times, 10.0));
        EXPECT_EQ(page.items->next, nullptr);
    }
}

TEST_F(AddGlyphTest, LigaturesSplitIntoLetters) {
    struct Case {
        char16_t ligature;
        float width;
        std::u16string text;
        std::vector<float> positions;
    };
    // The width is shared out evenly: a glyph 9 wide that stands for three letters puts them at
    // 100, 103 and 106, and the mean width becomes 3. The end of the ink stays where the whole
    // ligature ended.
    const Case cases[] = {
        {u'\uFB00', 10.0F, u"ff", {100.0F, 105.0F}},
        {u'\uFB01', 10.0F, u"fi", {100.0F, 105.0F}},
        {u'\uFB02', 10.0F, u"fl", {100.0F, 105.0F}},
        {u'\uFB03', 9.0F, u"ffi", {100.0F, 103.0F, 106.0F}},
        {u'\uFB04', 9.0F, u"ffl", {100.0F, 103.0F, 106.0F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ligature));
        S_FixedPosSize_PageContent page{1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, nullptr};
        page.AddGlyph(Glyph(c.ligature, 100.0F, 100.0F, c.width));
        ASSERT_NE(page.current, nullptr);
        EXPECT_EQ(page.current->Text(), c.text);
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_FLOAT_EQ(page.current->xPositions[i], c.positions[i]);
        }
        EXPECT_FLOAT_EQ(page.current->inkEnd, 100.0F + c.width);
        EXPECT_FLOAT_EQ(page.current->meanGlyphWidth, c.width / static_cast<float>(c.text.size()));
    }
}

TEST_F(AddGlyphTest, GlyphDrawnTwiceALittleApartStaysOnce) {
    // Fake bold: each glyph drawn again 0.2 to the right at once, or the whole word again.
    const std::vector<std::pair<char16_t, float>> orders[] = {
        {{u'A', 100.0F},
         {u'A', 100.2F},
         {u'B', 105.0F},
         {u'B', 105.2F},
         {u'C', 110.0F},
         {u'C', 110.2F}},
        {{u'A', 100.0F},
         {u'B', 105.0F},
         {u'C', 110.0F},
         {u'A', 100.2F},
         {u'B', 105.2F},
         {u'C', 110.2F}},
    };
    for (const auto& order : orders) {
        S_FixedPosSize_PageContent page{1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, nullptr};
        for (const auto& [code, x] : order) {
            page.AddGlyph(Glyph(code, x));
        }
        EXPECT_EQ(VisibleTexts(page), TextList{u"ABC"});
        // One item in total, so the copies were not merely hidden in an item of their own.
        EXPECT_EQ(page.ItemCount(), 1U);
    }
}

// The word ends at 120 and twelve dots 2.5 wide follow without a gap, so at first they join it.
// Once the first three are recognised as a leader they are cut, which returns inkEnd to 120 and
// notes 120 + 3 * 2.5 = 127.5 as leaderEnd.
TEST_F(AddGlyphTest, LeaderOfDotsIsCutFromTheWordBeforeIt) {
    Feed(u"Word", 100.0F);
    Feed(u"............", 120.0F, 100.0F, 2.5F);
    Feed(u"5", 160.0F);
    S_FixedPosSize_TextItem* word = content.items;
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->Text(), u"Word");
    EXPECT_FLOAT_EQ(word->inkEnd, 120.0F);
    EXPECT_FLOAT_EQ(word->leaderEnd, 127.5F); // the end of the three dots cut from it
    // The remaining dots are parted as well, so no later item holds more than three characters.
    for (const S_FixedPosSize_TextItem* item = word->next; item != nullptr; item = item->next) {
        EXPECT_LE(item->length, 3) << std::u16string(item->Text()).size();
    }
    EXPECT_EQ(content.current->Text(), u"5");
    FinishLastTextItem(content);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"Word", u"5"}));
}

// Eight stars part as three, three and two. The first three stay with the name because the item
// holds other text too, and the last two are too few to be a leader.
TEST_F(AddGlyphTest, RunOfStarsStartsANewItemEveryThreeStars) {
    Feed(u"Name********", 100.0F);
    EXPECT_EQ(AllTexts(content), (TextList{u"Name***", u"***", u"**"}));
    // Finished, a run of three stars is a leader and hidden.
    EXPECT_EQ(VisibleTexts(content), (TextList{u"Name***", u"**"}));
}

TEST_F(AddGlyphTest, BlanksAreInsertedForWordGapsOnly) {
    struct Case {
        const char* name;
        // The gap to judge is secondX - 105: 108 leaves 3, 115 leaves 10 and 140 leaves 35.
        float secondX; // "a" ends at 105, "c" follows "b" without a gap
        bool forceSpaces;
        std::int32_t factor;
        TextList texts;
    };
    // The number of blanks follows the gap: 3 units give one, 10 give two and 35 give seven, each
    // about a glyph wide. The factor sets how far apart glyphs may be and still join, so a gap of
    // 10 parts the words at factor 30 but not at 125, and a gap of 35 parts them at 125 but not at
    // 300.
    const Case cases[] = {
        {"TightLetters", 105.5F, true, 125, {u"abc"}},
        {"WordGap", 108.0F, true, 125, {u"a bc"}},
        {"WideGapTwoBlanks", 115.0F, true, 125, {u"a  bc"}},
        {"WordGapWithoutForcedSpaces", 108.0F, false, 125, {u"abc"}},
        {"SmallFactorPartsTheWords", 115.0F, true, 30, {u"a", u"bc"}},
        {"LargeFactorKeepsThemTogether", 140.0F, true, 300, {u"a       bc"}},
        {"BeyondTheWordGap", 140.0F, true, 125, {u"a", u"bc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc;
        doc.options.bForceSpaces = c.forceSpaces;
        doc.options.DEFAULT_CONVERSION_FACTOR_DX = c.factor;
        S_FixedPosSize_PageContent page{1.0, 1.0, 1.0, 1.0, 1.0, &doc, 0, nullptr};
        page.AddGlyph(Glyph(u'a', 100.0F));
        page.AddGlyph(Glyph(u'b', c.secondX));
        // The gap after a first letter is judged when the third arrives.
        page.AddGlyph(Glyph(u'c', c.secondX + 5.0F));
        EXPECT_EQ(VisibleTexts(page), c.texts);
        const S_FixedPosSize_TextItem& last = *page.current;
        // Inserted blanks need rising positions of their own. Where the words were parted the last
        // item is just "bc", and the loop has nothing to compare.
        for (std::int32_t i = 1; i + 1 < last.length; ++i) {
            EXPECT_LT(last.xPositions[i - 1], last.xPositions[i]); // blanks sit in the gap
        }
    }
}

// The sink keeps caches on the page, yet the factor must be taken from the options as they stand
// at each glyph. Both gaps are 55 wide, 105 to 160 and 165 to 220, so only the changed factor can
// explain why the second one joins.
TEST_F(AddGlyphTest, AChangedGapFactorTakesEffectOnTheSamePage) {
    document.options.bForceSpaces = 0;
    Feed(u"a", 100.0F);
    Feed(u"b", 160.0F); // 55 units on: too far to join at the usual factor
    document.options.DEFAULT_CONVERSION_FACTOR_DX = 1000;
    Feed(u"c", 220.0F); // as far again, but within reach at the larger factor
    FinishLastTextItem(content);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"a", u"bc"}));
}

// The digits differ from the letters in both baseline and size, 4 units up or 2 down at height 6
// instead of 10. They stay in the same item and are recorded as runs with inclusive first and last
// indexes, kind 1 for raised and -1 for lowered.
TEST_F(AddGlyphTest, RaisedAndLoweredGlyphsBecomeStyleRuns) {
    Feed(u"ab", 100.0F);
    Feed(u"23", 110.0F, 96.0F, 3.0F, 6.0F); // raised and smaller
    Feed(u"c", 116.0F);
    Feed(u"4", 121.0F, 102.0F, 3.0F, 6.0F); // lowered and smaller
    const S_FixedPosSize_TextItem& item = *content.current;
    EXPECT_EQ(item.Text(), u"ab23c4");
    ASSERT_EQ(item.styleRunCount, 2);
    EXPECT_EQ(item.styleRuns[0].first, 2);
    EXPECT_EQ(item.styleRuns[0].last, 3);
    EXPECT_EQ(item.styleRuns[0].kind, 1);
    EXPECT_EQ(item.styleRuns[1].first, 5);
    EXPECT_EQ(item.styleRuns[1].last, 5);
    EXPECT_EQ(item.styleRuns[1].kind, -1);
    EXPECT_FLOAT_EQ(item.baseline, 100.0F); // the lowered run does not move the baseline
    EXPECT_FLOAT_EQ(item.top, 90.0F);
}

// The small mark comes first, on baseline 94, so the item begins with the wrong baseline. When the
// larger text follows, the baseline has to move to 100 and the mark has to become a raised run
// after the fact.
TEST_F(AddGlyphTest, FootnoteMarkBeforeLargerTextBecomesARaisedRun) {
    Feed(u"1", 100.0F, 94.0F, 3.0F, 6.0F);
    Feed(u"Text", 103.0F);
    const S_FixedPosSize_TextItem& item = *content.current;
    EXPECT_EQ(item.Text(), u"1Text");
    ASSERT_EQ(item.styleRunCount, 1);
    EXPECT_EQ(item.styleRuns[0].first, 0);
    EXPECT_EQ(item.styleRuns[0].last, 0);
    EXPECT_EQ(item.styleRuns[0].kind, 1);
    EXPECT_FLOAT_EQ(item.baseline, 100.0F);
}

// The gap from 120 to 125.5 is narrow enough to join and earns one blank. Only at the finish, with
// both halves complete, can they be seen to be two amounts.
TEST_F(AddGlyphTest, TwoAmountsRunTogetherAreSplitWhenTheItemIsFinished) {
    Feed(u"1.50", 100.0F);
    Feed(u"2.75", 125.5F);
    EXPECT_EQ(content.current->Text(), u"1.50 2.75");
    Feed(u"x", 100.0F, 130.0F); // the next line finishes the item
    EXPECT_EQ(VisibleTexts(content), (TextList{u"1.50", u"2.75", u"x"}));
    const S_FixedPosSize_TextItem& right = *content.items->next;
    // The split puts a new item into the list, and the page's last finished item as well as the
    // next line's lookBack must refer to that right half, not to the item that was split.
    EXPECT_EQ(content.lastFinished, &right);
    EXPECT_FLOAT_EQ(right.left, 125.5F);
    EXPECT_EQ(content.current->lookBack, &right);
}

// The same positions as the two amounts, but the second half is no number, so the item is left
// whole.
TEST_F(AddGlyphTest, AmountAndWordRunTogetherStayOneItem) {
    Feed(u"1.50", 100.0F);
    Feed(u"each", 125.5F);
    Feed(u"x", 100.0F, 130.0F);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"1.50 each", u"x"}));
}

TEST_F(AddGlyphTest, TinyGlyphsAreDroppedExceptForDxf) {
    // A height of 0.5 is dropped before any item is made, so the page stays untouched until the
    // DXF switch is on.
    content.AddGlyph(Glyph(u'a', 100.0F, 100.0F, 5.0F, 0.5F));
    EXPECT_EQ(content.items, nullptr);
    ScopedSwitch<bool> dxf(g_bDxfConversion, true);
    content.AddGlyph(Glyph(u'a', 100.0F, 100.0F, 5.0F, 0.5F));
    ASSERT_NE(content.current, nullptr);
    EXPECT_EQ(content.current->Text(), u"a");
}

TEST_F(AddGlyphTest, GlyphsThatCannotBePlacedAreDropped) {
    // A negative width rules out a character, although a picture with one is accepted and turned
    // round. Positions that are not finite are refused before they can reach a box.
    const S_SinkGlyph dropped[] = {
        Glyph(u'a', 100.0F, 100.0F, 0.0F),                    // no width
        Glyph(u'a', 100.0F, 100.0F, -3.0F),                   // negative width
        Glyph(u'\n', 100.0F),                                 // line feed
        Glyph(u'a', std::numeric_limits<float>::quiet_NaN()), // not a position
        Glyph(u'a', 100.0F, std::numeric_limits<float>::infinity()),
    };
    for (const S_SinkGlyph& glyph : dropped) {
        content.AddGlyph(glyph);
    }
    EXPECT_EQ(content.items, nullptr);
    EXPECT_EQ(content.current, nullptr);
}

TEST_F(AddGlyphTest, GlyphAfterAGutterStartsANewItem) {
    Feed(u"ab", 100.0F);
    // The c starts exactly where "ab" ends and would join it; the followsGap flag alone forces the
    // new item.
    S_SinkGlyph next = Glyph(u'c', 110.0F);
    next.followsGap = 1;
    content.AddGlyph(next);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"ab", u"c"}));
    EXPECT_EQ(content.current->lookBack, content.items);
    EXPECT_EQ(content.lastFinished, content.items);
}

TEST_F(AddGlyphTest, GlyphRightOfAVerticalRuleStartsANewItem) {
    S_CapturedRuleTables& rules = page.CaptureRuleTables();
    // The rule stands at x 107, between the end of "a" at 105 and the start of "b" at 108, and
    // reaches from y 80 to 120 across the line. The count must be raised as well, as it tells how
    // many entries of the table are in use.
    rules.vRules[0] = {80.0, 120.0, 107.0};
    page.vRuleCount = 1;
    Feed(u"a", 100.0F);
    Feed(u"b", 108.0F); // would join "a" but for the rule at 107
    EXPECT_EQ(VisibleTexts(content), (TextList{u"a", u"b"}));
    page.vRuleCount = 0;
    // With the first rule withdrawn, "c" joins "b" at 113. The short rule at 119 then separates
    // the end of "c" at 118 from "d" at 120, spanning 89 to 101 and so the full height of the
    // glyphs.
    rules.shortVRules[0] = {89.0, 101.0, 119.0};
    page.shortVRuleCount = 1;
    Feed(u"c", 113.0F);
    Feed(u"d", 120.0F);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"a", u"bc", u"d"}));
}

// The X at 110 to 115 fills the space between "ab", which ends at 110, and the c at 116. Joining
// them would run the text across an item that is already there.
TEST_F(AddGlyphTest, ItemDrawnEarlierInTheWayStartsANewItem) {
    Feed(u"X", 110.0F);
    Feed(u"ab", 100.0F);
    Feed(u"c", 116.0F);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"X", u"ab", u"c"}));
}

// The sink keeps what its walks over earlier items found from one glyph of a run to the next;
// these pages change earlier items or the run's band in the middle of a run, and every glyph must
// still see the items as they are then.
TEST_F(AddGlyphTest, EarlierItemsAreSeenAsTheyAreAtEachGlyph) {
    // Bold faked by drawing a line again after later lines: the copy folds into the first one.
    Feed(u"alpha", 100.0F, 100.0F);
    Feed(u"beta", 100.0F, 120.0F);
    Feed(u"gamma", 100.0F, 140.0F);
    // The copy lies 0.5 to the right of the first line, with two other lines drawn in between, so
    // the match must be found beyond the most recently finished item.
    Feed(u"alpha", 100.5F, 100.0F);
    Feed(u"delta", 100.0F, 160.0F);
    FinishLastTextItem(content);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"alpha", u"beta", u"gamma", u"delta"}));
}

TEST_F(AddGlyphTest, AnItemHiddenInARunIsNoLongerInItsWay) {
    // The large text gives way to the first glyph of the small run that lands on it; the rest of
    // the run must not find it in its way.
    Feed(u"BIG", 100.0F, 300.0F, 40.0F, 80.0F);
    // Draws elsewhere on the page so that the large item is finished and becomes an earlier item.
    Feed(u"x", 400.0F, 400.0F);
    // The run goes from 70 to 110 and enters the box of the large text, which starts at 100, only
    // with its last two glyphs. Hiding the large item at that point must not leave a remembered
    // obstacle that splits the word.
    Feed(u"smallest", 70.0F, 262.0F);
    FinishLastTextItem(content);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"x", u"smallest"}));
}

TEST_F(AddGlyphTest, ARunThatGrowsTallerMeetsTheItemsOfItsNewBand) {
    // "X" lies in the band of the tall run only once its tall glyph has widened the band.
    Feed(u"X", 112.0F, 92.0F, 5.0F, 4.0F);
    // These glyphs cover y 96 to 100 while X covers 88 to 92, so at this point X is not on their
    // line.
    Feed(u"ab", 100.0F, 100.0F, 5.0F, 4.0F);
    // A height of 12 raises the top to 88 and brings X, at 112 to 117, into the band. Whatever was
    // found for the narrower band no longer holds, and the d at 115 has to start an item of its
    // own.
    Feed(u"c", 110.0F, 100.0F, 5.0F, 12.0F);
    Feed(u"d", 115.0F, 100.0F, 5.0F, 4.0F);
    FinishLastTextItem(content);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"X", u"abc", u"d"}));
}

TEST_F(AddGlyphTest, EveryGlyphGetsTheEntryOfItsOwnFontSizeAndColour) {
    // Runs that change font, colour or size in the middle of a line, and back.
    S_FixedPosSize_Font* arial = document.Fonts().MakeFont(u"Arial");
    struct Step {
        S_FixedPosSize_Font* font;
        float height;
        std::uint32_t colour;
    };
    // Neighbouring steps differ in font, size or colour, sometimes in more than one, and the last
    // returns to the first combination. An id remembered from the previous glyph may be reused
    // only if all three agree.
    const Step steps[] = {{times, 10.0F, 0}, {times, 10.0F, 0}, {arial, 10.0F, 0},
                          {times, 10.0F, 0}, {times, 10.0F, 7}, {times, 10.5F, 0},
                          {arial, 10.5F, 7}, {times, 10.0F, 0}};
    float x = 100.0F;
    for (const Step& step : steps) {
        S_SinkGlyph glyph = Glyph(u'a', x, 100.0F, 5.0F, step.height);
        glyph.font = step.font;
        glyph.textColour = step.colour;
        content.AddGlyph(glyph);
        x += 5.0F;
    }
    FinishLastTextItem(content);
    std::vector<std::int32_t> ids;
    // Gathers the ids across all items, since a change of font or size might also have parted the
    // run.
    for (const S_FixedPosSize_TextItem* item = content.items; item != nullptr; item = item->next) {
        ids.insert(ids.end(), item->fontIds.begin(), item->fontIds.begin() + item->length);
    }
    // Must hold before the loop, which uses the position of an id as an index into the steps.
    ASSERT_EQ(ids.size(), std::size(steps));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ids[i], FontId(steps[i].font, steps[i].height, steps[i].colour));
    }
}

TEST_F(AddGlyphTest, NumbersAndWhatFollowThem) {
    struct Case {
        const char* name;
        std::u16string second;
        TextList texts;
    };
    // The second text starts at 110, exactly where "12" ends, so distance plays no part. The kind
    // of character decides: a bracket or currency sign after a number opens a new item, and
    // further digits continue it.
    const Case cases[] = {
        {"OpeningBracket", u"(3)", {u"12", u"(3)"}},
        {"CurrencySign", u"$", {u"12", u"$"}},
        {"Digits", u"34", {u"1234"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page{1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, nullptr};
        for (std::size_t i = 0; i < 2; ++i) {
            page.AddGlyph(Glyph(u"12"[i], 100.0F + 5.0F * static_cast<float>(i)));
        }
        for (std::size_t i = 0; i < c.second.size(); ++i) {
            page.AddGlyph(Glyph(c.second[i], 110.0F + 5.0F * static_cast<float>(i)));
        }
        EXPECT_EQ(VisibleTexts(page), c.texts);
    }
}

// The sink marks a character that keeps an item from reading as a number; the mark must not
// outlive the character, whether another item follows or the character is drawn over.
TEST_F(AddGlyphTest, ANumberIsSeenAfterTheTextThatWasNone) {
    struct Case {
        const char* name;
        float secondLineY; // the digits' baseline: on a line of their own, or over the letters
        TextList texts;
    };
    // In the second case the digits land on the very spots of the letters and replace them, so no
    // "ab" remains in the result. The bracket parts from the number only if the item is read again
    // as one after the replacement.
    const Case cases[] = {
        {"NextItemOnTheSamePage", 130.0F, {u"ab", u"12", u"("}},
        {"LettersOverstruckByDigits", 100.0F, {u"12", u"("}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page{1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, nullptr};
        page.AddGlyph(Glyph(u'a', 100.0F)); // "b" after "a" asks whether "a" is a number
        page.AddGlyph(Glyph(u'b', 105.0F));
        page.AddGlyph(Glyph(u'1', 100.0F, c.secondLineY));
        page.AddGlyph(Glyph(u'2', 105.0F, c.secondLineY));
        page.AddGlyph(Glyph(u'(', 110.0F, c.secondLineY)); // after a number: an item of its own
        EXPECT_EQ(VisibleTexts(page), c.texts);
    }
}

// The x starts at 160, just where the heading ends, and on the same baseline. The heights of 30
// and 8 are the reason for the new item.
TEST_F(AddGlyphTest, MuchSmallerGlyphAfterLargeTextStartsANewItem) {
    Feed(u"Head", 100.0F, 100.0F, 15.0F, 30.0F);
    Feed(u"x", 160.0F, 100.0F, 4.0F, 8.0F);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"Head", u"x"}));
}

TEST_F(AddGlyphTest, RotatedGlyphsFollowTheirTurnedBaseline) {
    // At 90 degrees the text advances towards smaller y, so a drop of y from 100 to 95 and 90
    // appears as positions 105 and 110 along the item.
    const auto turned = [&](char16_t code, float x, float y) {
        S_SinkGlyph glyph = Glyph(code, x, y);
        glyph.angle = 90;
        return glyph;
    };
    content.AddGlyph(turned(u'a', 100.0F, 100.0F));
    content.AddGlyph(turned(u'b', 100.0F, 95.0F));
    // Comes after b, so the repeat has to be recognised by its place along the turned baseline and
    // not just against the last glyph.
    content.AddGlyph(turned(u'a', 100.0F, 100.0F)); // drawn again on its place
    content.AddGlyph(turned(u'c', 100.0F, 90.0F));
    ASSERT_NE(content.current, nullptr);
    const S_FixedPosSize_TextItem& item = *content.current;
    EXPECT_EQ(item.Text(), u"abc");
    EXPECT_EQ(item.angle, 90);
    EXPECT_FLOAT_EQ(item.xPositions[1], 105.0F); // positions run along the turned baseline
    EXPECT_FLOAT_EQ(item.xPositions[2], 110.0F);
    content.AddGlyph(Glyph(u'd', 100.0F, 130.0F)); // upright text starts its own item
    EXPECT_EQ(content.current->Text(), u"d");
    EXPECT_EQ(content.current->angle, 0);
    EXPECT_EQ(content.lastFinished, &item);
    EXPECT_EQ(item.closed, 1); // finished, turned text is kept apart from the page's text
    EXPECT_EQ(VisibleTexts(content), TextList{u"d"});
}

TEST_F(AddGlyphTest, FacesSubstituteTheirOwnCodes) {
    struct Case {
        const char* face;
        char16_t code;
        char16_t stored;
    };
    // Some substitutions depend on the face: the curly quote turns straight for Arial Unicode MS
    // but not for Arial, and U+FFFD turns into a dot for Arial but not for Times. The dashes, tab
    // and null character are shown with Times, where they become a hyphen or a blank.
    const Case cases[] = {
        {"Arial Unicode MS", u'\u201C', u'"'},
        {"Arial", u'\u201C', u'\u201C'},
        {"Arial", u'\uFFFD', u'.'},
        {"Times", u'\uFFFD', u'\uFFFD'},
        {"Arial Unicode MS", u'\u2002', u' '},
        {"Calibri", u'\u2029', u' '},
        {"Times", u'\t', u' '},
        {"Times", u'\u2013', u'-'},
        {"Times", u'\u2012', u'-'},
        {"Times", u'\0', u' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        S_FixedPosSize_Font* font =
            document.Fonts().MakeFont(std::u16string(c.face, c.face + std::strlen(c.face)));
        S_FixedPosSize_PageContent page{1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, nullptr};
        page.AddGlyph(Glyph(u'a', 100.0F));
        S_SinkGlyph glyph = Glyph(c.code, 105.0F);
        glyph.font = font;
        page.AddGlyph(glyph);
        // A letter on each side keeps the tested character in the middle, where a blank cannot be
        // taken for a trailing one.
        page.AddGlyph(Glyph(u'b', 110.0F));
        ASSERT_NE(page.current, nullptr);
        ASSERT_GE(page.current->length, 3);
        EXPECT_EQ(page.current->text[1], c.stored);
    }
}

TEST_F(AddGlyphTest, PictureBecomesAnItemAndTextAfterItOneOfItsOwn) {
    const std::array<float, 4> crop{0.1F, 0.2F, 0.5F, 0.5F};
    const std::u16string name = u"image1";
    // Drawn from 300 with a width of -100, so the item's box must come out as 200 to 300, and the
    // height of 150 puts its top at 100.
    S_SinkGlyph picture = Glyph(u'P', 300.0F, 250.0F, -100.0F, 150.0F);
    picture.graphic = 1;
    picture.imageObject = 12;
    picture.imageGeneration = 0;
    picture.crop = &crop;
    picture.imageName = &name;
    picture.colour = 0xFF112233U;
    picture.zStamp = 40;
    Feed(u"ab", 100.0F);
    content.AddGlyph(picture);
    Feed(u"cd", 100.0F, 300.0F);
    ASSERT_EQ(ListLength(), 3U);
    const S_FixedPosSize_TextItem& item = *content.items->next;
    EXPECT_EQ(item.isGraphic, 1);
    EXPECT_EQ(item.empty, 0);
    EXPECT_FLOAT_EQ(item.left, 200.0F); // a box drawn right to left is turned round
    EXPECT_FLOAT_EQ(item.right, 300.0F);
    EXPECT_FLOAT_EQ(item.top, 100.0F);
    EXPECT_EQ(item.crop, crop);
    EXPECT_EQ(item.imageObject, 12);
    EXPECT_EQ(item.imageName, name);
    EXPECT_EQ(item.colour, 0xFF112233U);
    EXPECT_EQ(item.zStamp, 40);
    // The two texts share entry 1, so a missing entry 2 shows that the picture added none.
    EXPECT_EQ(document.Fonts().Find(2), nullptr);                    // pictures take no font entry
    EXPECT_EQ(VisibleTexts(content), (TextList{u"ab", u"", u"cd"})); // the picture has no text
    EXPECT_EQ(content.current->prev, &item);
    // In the list the new text follows the picture, but its lookBack passes over it to the earlier
    // text.
    EXPECT_EQ(content.current->lookBack, content.items);
}

TEST_F(AddGlyphTest, ImplausibleCropIsNotTaken) {
    // Starts at 0.5 and is 0.8 wide, so it would end at 1.3 of the picture. The whole crop is
    // refused rather than trimmed, and the item keeps the full picture.
    const std::array<float, 4> crop{0.5F, 0.0F, 0.8F, 1.0F}; // runs past the right edge
    S_SinkGlyph picture = Glyph(u'P', 100.0F, 200.0F, 100.0F, 100.0F);
    picture.graphic = 1;
    picture.crop = &crop;
    content.AddGlyph(picture);
    ASSERT_NE(content.current, nullptr);
    EXPECT_EQ(content.current->crop, (std::array<float, 4>{0.0F, 0.0F, 1.0F, 1.0F}));
}

TEST_F(AddGlyphTest, GlyphsUnderLaterOpaqueDrawingAreDropped) {
    // Stands for a drawing with stamp 50 that covers x 90 to 120 and y 80 to 105. The highest
    // stamp is entered beside it, as the page state is filled in by hand here.
    page.opaqueRegions.push_back(
        std::make_unique<S_OpaqueRegion>(90.0F, 80.0F, 120.0F, 105.0F, 50));
    page.opaqueStampMax = 50;
    S_SinkGlyph picture = Glyph(u'P', 200.0F, 200.0F, 50.0F, 50.0F);
    picture.graphic = 1;
    picture.colour = 0xFF000000U;
    picture.zStamp = 60;
    content.AddGlyph(picture);
    // The picture covers x 200 to 250 and y 150 to 200 in a fully opaque colour. Its stamp is
    // entered by hand as well, since adding the item does not go through the page's own drawing.
    page.lastPictureStamp = 60;
    struct Case {
        float x;
        float y;
        std::int32_t stamp;
        bool kept;
    };
    const Case cases[] = {
        {100.0F, 100.0F, 10, false}, // under the region painted later
        {100.0F, 100.0F, 55, true},  // drawn after the region
        {210.0F, 190.0F, 10, false}, // under the opaque picture drawn later
        {210.0F, 190.0F, 70, true},  // drawn after the picture
        {400.0F, 100.0F, 10, true},  // under nothing
        {300.0F, 100.0F, 0, true},   // no drawing order known (XPS, OCR)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " @" << c.stamp);
        // Since each kept glyph opens an item, the count rises exactly when the glyph was not
        // dropped.
        const std::size_t before = content.ItemCount();
        S_SinkGlyph glyph = Glyph(u'a', c.x, c.y);
        glyph.zStamp = c.stamp;
        glyph.followsGap = 1; // each glyph on its own item
        content.AddGlyph(glyph);
        EXPECT_EQ(content.ItemCount() > before, c.kept);
    }
}

// Combines extreme angles, positions and heights, each with a letter and then a blank as wide as
// the largest float, whose right end x + width overflows to infinity at the largest x. What
// matters is that the calls return and that list and count still agree.
TEST_F(AddGlyphTest, HostileValuesAreTakenWithoutHarm) {
    ScopedSwitch<bool> dxf(g_bDxfConversion, true); // lets glyphs of any height through
    const std::int32_t angles[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                                   std::numeric_limits<std::int32_t>::max()};
    const float big = std::numeric_limits<float>::max();
    for (const std::int32_t angle : angles) {
        for (const float x : {-big, -1.0F, 0.0F, 1.0e30F, big}) {
            for (const float height : {-5.0F, 0.0F, 10.0F, 1.0e30F}) {
                S_SinkGlyph glyph = Glyph(u'a', x, 100.0F, 5.0F, height);
                glyph.angle = angle;
                content.AddGlyph(glyph);
                glyph.code = u' ';
                glyph.width = big;
                content.AddGlyph(glyph);
            }
        }
    }
    EXPECT_EQ(ListLength(), content.ItemCount());
}

TEST_F(AddGlyphTest, WithoutADocumentFontIdsAreZero) {
    // The glyphs still carry a font, but with no document there is no table to enter it in, so
    // both ids stay 0 while the text is built as usual.
    S_FixedPosSize_PageContent page{1.0, 1.0, 1.0, 1.0, 1.0, nullptr, 0, nullptr};
    for (const char16_t code : std::u16string_view(u"ab")) {
        page.AddGlyph(Glyph(code, code == u'a' ? 100.0F : 105.0F));
    }
    ASSERT_NE(page.current, nullptr);
    EXPECT_EQ(page.current->Text(), u"ab");
    EXPECT_EQ(page.current->fontIds[0], 0);
    EXPECT_EQ(page.current->fontIds[1], 0);
}

TEST_F(AddGlyphTest, ManyRunsOnOnePageAreAllKept) {
    // Every glyph its own run, as a hostile page may draw them: the walks back over earlier
    // items are bounded, and nothing far back is touched.
    constexpr int kRuns = 20000;
    for (int i = 0; i < kRuns; ++i) {
        // Fifty glyphs to a row, 11 apart and 5 wide, with rows 12 apart for a height of 10.
        // Nothing overlaps, so no glyph may be folded into or hidden by another.
        S_SinkGlyph glyph =
            Glyph(u'a' + static_cast<char16_t>(i % 26), static_cast<float>(10 + (i % 50) * 11),
                  static_cast<float>(20 + (i / 50) * 12));
        glyph.followsGap = 1;
        content.AddGlyph(glyph);
    }
    EXPECT_EQ(content.ItemCount(), static_cast<std::size_t>(kRuns));
    EXPECT_EQ(ListLength(), static_cast<std::size_t>(kRuns));
}

TEST_F(AddGlyphTest, UnderlineDrawnOverEarlierTextMarksItsFont) {
    Feed(u"Hello", 100.0F);
    Feed(u"World", 100.0F, 130.0F);
    // Lies one unit below the baseline of "Hello" and covers its full width, after another line
    // was drawn in between. The underscores become an item that points at the text beneath through
    // overlaid.
    Feed(u"_____", 100.0F, 101.0F);
    EXPECT_EQ(content.current->Text(), u"_____");
    EXPECT_EQ(content.current->overlaid, content.items);
    // The overlay is resolved only now: the underscores leave the list, and the font entries used
    // by "Hello" receive the mark.
    FinishLastTextItem(content);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"Hello", u"World"}));
    const S_FixedPosSize_TextItem& hello = *content.items;
    for (std::int32_t i = 0; i < hello.length; ++i) {
        const S_FixedPosSize_FontTableEntry* entry = document.Fonts().Find(hello.fontIds[i]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->mark, 1) << i;
    }
    EXPECT_EQ(ListLength(), 2U);
}

// The overlay belongs to the first item, but the picture stands between the two in the list.
// Taking out the overlay must relink the list around that item alone and leave the picture in
// place.
TEST_F(AddGlyphTest, OverlayMergedAfterAPictureKeepsThePicture) {
    Feed(u"Hello", 100.0F);
    S_SinkGlyph picture = Glyph(u'P', 300.0F, 300.0F, 50.0F, 50.0F);
    picture.graphic = 1;
    content.AddGlyph(picture);
    Feed(u"_____", 100.0F, 101.0F);
    FinishLastTextItem(content);
    ASSERT_EQ(ListLength(), 2U);
    EXPECT_EQ(content.items->Text(), u"Hello");
    EXPECT_EQ(content.items->next->isGraphic, 1);
}

TEST_F(AddGlyphTest, MuchLargerTextUnderAGlyphGivesWay) {
    Feed(u"BIG", 100.0F, 300.0F, 40.0F, 80.0F);
    Feed(u"x", 400.0F, 400.0F); // finishes the large text
    // The small text lies inside the box of the large one, which spans x 100 to 220 and y 220 to
    // 300 at eight times the height. The earlier, larger item is the one hidden and closed.
    Feed(u"small", 150.0F, 250.0F);
    FinishLastTextItem(content);
    EXPECT_EQ(VisibleTexts(content), (TextList{u"x", u"small"}));
    EXPECT_EQ(content.items->closed, 1);
}

TEST_F(AddGlyphTest, RunBegunInsideTheLastOneShowsItAgain) {
    // The second run starts 5.5 before the first one ends: the first one's tail is first taken
    // for overprinted text and hidden, then shown again in front of the second run.
    Feed(u"abcdef", 100.0F, 100.0F, 4.0F, 12.0F);
    Feed(u"ghijkl", 118.5F, 100.0F, 4.0F, 12.0F);
    // The first run is cut at "ef", which begins at 100 + 4 * 4 = 116, and the tail is kept as an
    // item between the two parts.
    EXPECT_EQ(AllTexts(content), (TextList{u"abcd", u"ef", u"ghijkl"}));
    Feed(u"x", 100.0F, 140.0F); // the next line finishes the second run
    EXPECT_EQ(VisibleTexts(content), (TextList{u"abcd", u"efghijkl", u"x"}));
    // At the finish the tail and the second run become one item starting at 116. Its g moves from
    // 118.5 by the overlap of 5.5 to 124, where the f ends, so the positions keep rising.
    const S_FixedPosSize_TextItem& joined = *content.items->next;
    EXPECT_FLOAT_EQ(joined.left, 116.0F);
    EXPECT_FLOAT_EQ(joined.xPositions[2], 124.0F); // moved right by the overlap
    // The links have to skip the item that was absorbed: the next line looks back to the joined
    // item, and that one to "abcd".
    EXPECT_EQ(content.current->lookBack, &joined);
    EXPECT_EQ(joined.lookBack, content.items);
}

TEST_F(AddGlyphTest, GlyphsInALinkAnnotationFormAHyperlinkSpan) {
    Vantrel::Testing::FakePageAnnotations links;
    // Annotation coordinates count upwards from the bottom of the page: at a height of 800 the
    // baseline 100 lies at 700, between 690 and 710. The rectangle ends at 115, so it covers a, b
    // and c, while d begins at its right edge.
    links.Add(100.0F, 690.0F, 115.0F, 710.0F, u"https://example.org/");
    page.annotations = &links;
    page.height = 800;
    Feed(u"abcd", 100.0F);
    const S_FixedPosSize_TextItem& item = *content.current;
    ASSERT_EQ(item.linkCount, 1);
    EXPECT_EQ(item.links[0].start, 1);
    EXPECT_EQ(item.links[0].end, 3);
    EXPECT_EQ(item.links[0].text, u"https://example.org/");
    // No span is left open once a glyph outside the rectangle has arrived.
    EXPECT_EQ(item.openLink, -1);
}

TEST(AppendGlyphTest, ResetsAnEmptyItemInItsPlace) {
    TestDocument document;
    S_FixedPosSize_PageContent content{1.0, 1.0, 1.0, 1.0, 1.0, &document, 0, nullptr};
    S_FixedPosSize_TextItem* first = content.NewItem(10.0F, 100.0F, 20.0F, 90.0F);
    S_FixedPosSize_TextItem* second = content.NewItem(0.0F, 0.0F, 0.0F, 0.0F);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Links the two items by hand, since AppendGlyph writes into the current item and never adds
    // one to the list.
    content.items = first;
    first->next = second;
    second->prev = first;
    content.current = second;
    content.lastFinished = first;
    // The first call finds the item empty and resets it to the glyph's box, and so returns index
    // 0. The second finds it filled and appends at index 1, which makes the mean width (4 + 6) / 2
    // = 5.
    EXPECT_EQ(content.AppendGlyph(u'a', 30.0F, 100.0F, 4.0F, 10.0F, 0, nullptr, 0, 7, -1), 0);
    EXPECT_EQ(content.AppendGlyph(u'b', 34.0F, 100.0F, 6.0F, 10.0F, 0, nullptr, 0, 7, -1), 1);
    EXPECT_EQ(second->Text(), u"ab");
    // The reset clears the item, so its place in the list has to be restored, and lookBack is
    // taken from the last finished item.
    EXPECT_EQ(second->prev, first);
    EXPECT_EQ(second->lookBack, first);
    EXPECT_EQ(second->zStamp, 7);
    EXPECT_FLOAT_EQ(second->left, 30.0F);
    EXPECT_FLOAT_EQ(second->meanGlyphWidth, 5.0F);
    EXPECT_FLOAT_EQ(second->lastGlyphHeight, 10.0F);
    EXPECT_NE(second->fontIds[0], 0);
    EXPECT_EQ(second->empty, 0);
}

} // namespace

} // namespace Vantrel::QST
