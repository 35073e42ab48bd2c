/*
 * Builds text items by hand, runs FinishTextItem on them and checks what it leaves in the item and
 * its neighbours. The table tests put each case on a fresh page, so no flag, link or position
 * carries over to the next. AddItem sets characters 5 units apart from the given left edge, on
 * baseline 100 unless told otherwise, and the expected coordinates follow from that. Tests that
 * concern earlier items link them first, because FinishTextItem receives no page and can reach a
 * neighbour only through the item itself. A null document selects the process-wide options and
 * leaves sizes and date order unknown.
 */
#include "convert/model/FinishTextItem.h"

#include "convert/model/ScopedSwitch.h"
#include "convert/model/testing/TestDocument.h"
#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TestDocument;

// The coordinate a hidden leader is moved to, far off the page. Comparing with it tells an item
// that was moved away from one that was hidden where it stood.
constexpr float kOff = -100000.0F;

// Dots are hidden whatever the options say, even a single one, while other repeated characters
// need bEliminateRepeatedChars. Stars then go from three on, dashes from six on, so five dashes
// stay. The Excel option turns the removal of a long run into an isLeader mark, but has no such
// effect on dots or stars.
TEST(FinishTextItemTest, HidesOrMarksLeadersByTheOptions) {
    struct Case {
        const char* name;
        std::u16string text;
        bool eliminate;
        bool excelOnly;
        // A hidden item is also expected at kOff and unselected; a merely marked one keeps its
        // place and its selection.
        bool hidden;
        bool leader;
    };
    // The rows also fix where text begins: U+00E9 repeated is a word, but U+00D7, from the same
    // Latin-1 range, is a sign and goes like a dash. One letter at either end turns a run of dots
    // into text, whereas a leading blank does not.
    const Case cases[] = {
        {"six dots", u"......", false, false, true, false},
        {"dots between blanks", u". . . .", false, true, true, false},
        {"a lone dot", u".", false, false, true, false},
        {"six dashes removed", u"------", true, false, true, false},
        {"six dashes marked for Excel", u"------", true, true, false, true},
        {"six dashes kept while not eliminating", u"------", false, false, false, false},
        {"five dashes are no long run", u"-----", true, false, false, false},
        {"three stars", u"***", true, false, true, false},
        {"three stars kept while not eliminating", u"***", false, false, false, false},
        {"six stars are a leader, never only marked", u"******", true, true, true, false},
        {"letters are text", u"aaaaaa", true, false, false, false},
        {"Latin-1 letters are text", u"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", true, false, false,
         false},
        {"a multiplication sign is no letter", u"\u00D7\u00D7\u00D7\u00D7\u00D7\u00D7", true, false,
         true, false},
        {"mixed characters", u"-.-.-.", true, false, false, false},
        {"dots ending in a letter are text", u"......a", true, false, false, false},
        {"a letter before dots is text", u"a......", true, false, false, false},
        {"a blank before the dots changes nothing", u" ......", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument document;
        document.options.bEliminateRepeatedChars = c.eliminate;
        document.options.bEliminateRepeatedForExcelOnly = c.excelOnly;
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& item = AddItem(page, c.text, 100.0F);
        // Starts out selected, so a hidden item passes only if finishing it clears the flag.
        item.selected = 1;
        FinishTextItem(item, &document);
        EXPECT_EQ(item.empty, c.hidden ? 1 : 0);
        EXPECT_EQ(item.isLeader, c.leader ? 1 : 0);
        EXPECT_EQ(item.selected, c.hidden ? 0 : 1);
        const float expectedLeft = c.hidden ? kOff : 100.0F;
        EXPECT_FLOAT_EQ(item.left, expectedLeft);
        EXPECT_FLOAT_EQ(item.baseline, c.hidden ? kOff : 100.0F);
        // Cutting characters changes length, so the terminator has to be found at the new length
        // in every case, hidden or not.
        EXPECT_EQ(item.text[static_cast<std::size_t>(item.length)], u'\0');
    }
}

TEST(FinishTextItemTest, WithoutADocumentTheProcessOptionsDecide) {
    // Starts from a copy of the current process options and changes just the two leader switches,
    // so every other option keeps the value it had.
    ConversionOptions options = g_conversionOptions;
    options.bEliminateRepeatedChars = true;
    options.bEliminateRepeatedForExcelOnly = false;
    ScopedSwitch<ConversionOptions> use(g_conversionOptions, options);
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& item = AddItem(page, u"======", 100.0F);
    FinishTextItem(item, nullptr);
    EXPECT_EQ(item.empty, 1);
    EXPECT_FLOAT_EQ(item.right, kOff);
}

// "Intro" at 100..125, then ten dots from `dotsLeft`, 5 apart, on `dotsBaseline`.
TEST(FinishTextItemTest, ADotLeaderMarksTheEndOfTheWordBeforeIt) {
    struct Case {
        const char* name;
        float dotsLeft;
        float dotsBaseline;
        std::u16string dots;
        bool hiddenBetween;
        // The expected right end of the dots as noted on the word, or -1 when the word gets no
        // mark.
        float leaderEnd;
    };
    // The word ends at 125. Dots from 130 leave a gap of 5 and end at 130 + 10 * 5 = 180, which
    // becomes the mark. Dots from 141 leave a gap of 16, too wide, and dots from 124 overlap the
    // word by 1, so neither marks it.
    const Case cases[] = {
        {"ten dots after the word", 130.0F, 100.0F, u"..........", false, 180.0F},
        {"a hidden item between them is passed", 130.0F, 100.0F, u"..........", true, 180.0F},
        {"too far from the word", 141.0F, 100.0F, u"..........", false, -1.0F},
        {"touching the word", 124.0F, 100.0F, u"..........", false, -1.0F},
        {"on another line", 130.0F, 120.0F, u"..........", false, -1.0F},
        {"three dots are too few", 130.0F, 100.0F, u"...", false, -1.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& word = AddItem(page, u"Intro", 100.0F);
        // Stands far to the right at 300 and is linked in only when the case hides it; otherwise
        // it takes no part in the walk back from the dots.
        S_FixedPosSize_TextItem& hidden = AddItem(page, u"x", 300.0F);
        hidden.empty = c.hiddenBetween ? 1 : 0;
        S_FixedPosSize_TextItem& dots = AddItem(page, c.dots, c.dotsLeft, c.dotsBaseline);
        if (c.hiddenBetween) {
            LinkItems(page, {&word, &hidden, &dots});
        } else {
            LinkItems(page, {&word, &dots});
        }
        FinishTextItem(dots, nullptr);
        EXPECT_FLOAT_EQ(word.leaderEnd, c.leaderEnd);
        // The dots are hidden and moved in every case. Their distance, line and count decide only
        // whether the word before them is marked.
        EXPECT_EQ(dots.empty, 1);
        EXPECT_FLOAT_EQ(dots.left, kOff);
        EXPECT_EQ(word.empty, 0);
    }
}

// A leader flagged as overlaying other text is hidden without being moved: its box stays at 100 to
// 100 + 6 * 5 = 130, where other leaders would go to kOff.
TEST(FinishTextItemTest, AnOverlayingLeaderIsHiddenInPlace) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& dots = AddItem(page, u"......", 100.0F);
    dots.overlays = 1;
    FinishTextItem(dots, nullptr);
    EXPECT_EQ(dots.empty, 1);
    EXPECT_FLOAT_EQ(dots.left, 100.0F);
    EXPECT_FLOAT_EQ(dots.right, 130.0F);
}

// Underscore items at 100..115 and 115..130 continue a run of six at 130..160; one at 50..65
// does not touch them.
TEST(FinishTextItemTest, AHiddenUnderscoreRunTakesTheUnderscoresBeforeIt) {
    struct Case {
        const char* name;
        bool excelOnly;
        float runBaseline;
        std::vector<int> hidden; // of far, first, second, run
    };
    // The run at 130 touches the item ending at 130, which touches the one ending at 115, so
    // removal spreads back through both. The far item ends at 65, 35 units short of the next, and
    // stops it. A run that is only marked takes nothing with it, nor does one whose baseline is 2
    // units off.
    const Case cases[] = {
        {"run removed", false, 100.0F, {0, 1, 1, 1}},
        {"run only marked", true, 100.0F, {0, 0, 0, 0}},
        {"run on another baseline", false, 102.0F, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument document;
        document.options.bEliminateRepeatedChars = true;
        document.options.bEliminateRepeatedForExcelOnly = c.excelOnly;
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& far = AddItem(page, u"___", 50.0F);
        S_FixedPosSize_TextItem& first = AddItem(page, u"___", 100.0F);
        S_FixedPosSize_TextItem& second = AddItem(page, u"___", 115.0F);
        S_FixedPosSize_TextItem& run = AddItem(page, u"______", 130.0F, c.runBaseline);
        // The walk from the run goes back along these links, so the items must be joined in
        // drawing order before the run is finished.
        LinkItems(page, {&far, &first, &second, &run});
        FinishTextItem(run, &document);
        const std::vector<int> hidden = {far.empty, first.empty, second.empty, run.empty};
        EXPECT_EQ(hidden, c.hidden);
    }
}

TEST(FinishTextItemTest, DropsTrailingBlanksOfUprightItems) {
    struct Case {
        const char* name;
        std::u16string text;
        std::int32_t angle;
        float inkEnd;
        std::u16string expected;
        float right;
    };
    // Four characters from 100 span 100 to 120. With the ink ending at 120, dropping two blanks
    // brings the end back to 110, where the first blank stood; with the ink already at 110 the end
    // does not move. U+00A0 counts as a blank. The last remaining character is never dropped, so a
    // lone blank survives. The rotated row uses -90 because a positive angle would hide the item.
    const Case cases[] = {
        {"blanks after the ink", u"ab  ", 0, 110.0F, u"ab", 110.0F},
        {"blanks inside the box move its end", u"ab \u00A0", 0, 120.0F, u"ab", 110.0F},
        {"one blank stays", u" ", 0, 105.0F, u" ", 105.0F},
        {"rotated text keeps its blanks", u"ab  ", -90, 110.0F, u"ab  ", 110.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& item = AddItem(page, c.text, 100.0F);
        item.angle = c.angle;
        item.inkEnd = c.inkEnd;
        FinishTextItem(item, nullptr);
        EXPECT_EQ(item.Text(), c.expected);
        EXPECT_EQ(item.text[static_cast<std::size_t>(item.length)], u'\0');
        // Finishing leaves right, inkEnd and advanceEnd on one value, whether or not blanks were
        // dropped.
        EXPECT_FLOAT_EQ(item.right, c.right);
        EXPECT_FLOAT_EQ(item.inkEnd, c.right);
        EXPECT_FLOAT_EQ(item.advanceEnd, c.right);
    }
}

TEST(FinishTextItemTest, ClassifiesNumbersAndDates) {
    struct Case {
        const char* name;
        std::u16string text;
        bool withDocument;
        int isNumber;
        int isDate;
        int dateKind;
    };
    // 25/12/2020 can only have the day first, as there is no month 25, and leaves dateKind at 3;
    // 12/25/2020 leaves it at 0. Numbers need no document, but the same date without one is not
    // recognised, because the order is kept in the document.
    const Case cases[] = {
        {"integer", u"123", true, 1, 0, 0},
        {"decimal", u"12.5", true, 1, 0, 0},
        {"word", u"abc", true, 0, 0, 0},
        {"day first", u"25/12/2020", true, 0, 1, 3},
        {"month first", u"12/25/2020", true, 0, 1, 0},
        {"no date order without a document", u"25/12/2020", false, 0, 0, 0},
        {"number without a document", u"42", false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, since a date writes its order into the document and would
        // influence the cases after it.
        TestDocument document;
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& item = AddItem(page, c.text, 100.0F);
        FinishTextItem(item, c.withDocument ? &document : nullptr);
        EXPECT_EQ(item.isNumber, c.isNumber);
        EXPECT_EQ(item.isDate, c.isDate);
        EXPECT_EQ(document.dateKind, c.dateKind);
    }
}

TEST(FinishTextItemTest, ComputesTheCommonFontAndTheMeanSize) {
    TestDocument document;
    const std::int32_t small = document.Fonts().Add(10.0);
    const std::int32_t large = document.Fonts().Add(20.0);
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<std::int32_t> fonts;
        std::int32_t common;
        double mean;
    };
    // The common font passes over blanks but the mean size does not: three characters at 10 and a
    // blank at 20 give 50 / 4 = 12.5. Differing fonts on visible characters give the common id 0.
    // An id missing from the table counts as size 0 and still divides, so 10 and nothing over two
    // characters give 5.
    const Case cases[] = {
        {"one font", u"abc", {small, small, small}, small, 10.0},
        {"a blank in another font", u"ab c", {small, small, large, small}, small, 12.5},
        {"two fonts", u"ab", {small, large}, 0, 15.0},
        {"an unknown id adds no size", u"ab", {small, 999}, 0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& item = AddItem(page, c.text, 100.0F);
        // Replaces the ids AddItem gave the characters; each list must hold one id per character
        // of the text.
        std::copy(c.fonts.begin(), c.fonts.end(), item.fontIds.begin());
        // A value other than zero, so that the check below proves finishing clears the field.
        item.reserved = 3.0;
        FinishTextItem(item, &document);
        EXPECT_EQ(item.commonFontId, c.common);
        EXPECT_DOUBLE_EQ(item.meanFontSize, c.mean);
        EXPECT_DOUBLE_EQ(item.reserved, 0.0);
        EXPECT_DOUBLE_EQ(item.sizeScale, 1.0);
    }
    // Without a document the first id is taken as it is and no size is known.
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& item = AddItem(page, u"ab", 100.0F);
    FinishTextItem(item, nullptr);
    EXPECT_EQ(item.commonFontId, 100);
    EXPECT_DOUBLE_EQ(item.meanFontSize, 0.0);
}

TEST(FinishTextItemTest, HidesNarrowAndRotatedItems) {
    struct Case {
        const char* name;
        float width;
        bool withDocument; // font size 10: threshold 1, else 0.5
        std::int32_t angle;
        bool picture;
        bool hidden;
        bool closed;
    };
    // The width runs from left to inkEnd. At size 10 a width of 0.8 is below the threshold of 1
    // and the item goes, but without a document the same width is above 0.5 and it stays. Only the
    // positive angle closes the item as well as hiding it.
    const Case cases[] = {
        {"narrower than the threshold", 0.8F, true, 0, false, true, false},
        {"wider than the threshold", 1.2F, true, 0, false, false, false},
        {"narrow but no size known", 0.8F, false, 0, false, false, false},
        {"angle 90", 20.0F, true, 90, false, true, true},
        {"angle -90", 20.0F, true, -90, false, false, false},
        {"a picture is never too narrow", 0.0F, true, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument document;
        const std::int32_t font = document.Fonts().Add(10.0);
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& item = AddItem(page, c.picture ? u"" : u"ab", 100.0F);
        item.fontIds[0] = item.fontIds[1] = font;
        item.inkEnd = 100.0F + c.width;
        item.angle = c.angle;
        item.isGraphic = c.picture ? 1 : 0;
        // Set by hand because the picture row has no text, and an item without text may already
        // count as empty before it is finished.
        item.empty = 0;
        item.selected = 1;
        FinishTextItem(item, c.withDocument ? &document : nullptr);
        EXPECT_EQ(item.empty, c.hidden ? 1 : 0);
        EXPECT_EQ(item.closed, c.closed ? 1 : 0);
        EXPECT_FLOAT_EQ(item.advanceEnd, item.inkEnd);
    }
    // An item that holds nothing is hidden and unselected.
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& blank = AddItem(page, u"", 100.0F);
    blank.selected = 1;
    FinishTextItem(blank, nullptr);
    EXPECT_EQ(blank.empty, 1);
    EXPECT_EQ(blank.selected, 0);
}

TEST(FinishTextItemTest, SurvivesBrokenLengthsAndLookBackCycles) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& broken = AddItem(page, u"abc", 100.0F);
    // A length beyond the buffer must be brought back below capacity before anything is indexed by
    // it, leaving room for the terminator.
    broken.length = broken.capacity + 100;
    FinishTextItem(broken, nullptr);
    EXPECT_LT(broken.length, broken.capacity);
    EXPECT_EQ(broken.text[static_cast<std::size_t>(broken.length)], u'\0');

    // Hidden underscore items pointing at each other along lookBack.
    S_FixedPosSize_TextItem& a = AddItem(page, u"___", 100.0F);
    S_FixedPosSize_TextItem& b = AddItem(page, u"___", 115.0F);
    // A leader's search for the word before it passes over hidden items, so two hidden items
    // pointing at each other would keep an unbounded walk going for ever.
    a.empty = b.empty = 1;
    a.lookBack = &b;
    b.lookBack = &a;
    S_FixedPosSize_TextItem& run = AddItem(page, u"..........", 130.0F);
    run.lookBack = &b;
    FinishTextItem(run, nullptr);
    // Reaching this check at all shows that the walk ended; the dots are hidden although no word
    // was found.
    EXPECT_EQ(run.empty, 1);
}

} // namespace

} // namespace Vantrel::QST
