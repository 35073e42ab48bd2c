#include "writers/sheet/C_OdpTextFrames.h"

#include "convert/measure/C_TextMeasure.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/testing/TextItemFixture.h"
#include "platform/fonts/FontconfigCatalog.h"
#include "writers/document/testing/FakeFonts.h"
#include "writers/sheet/C_OdpTextStyles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

// One run of an item: its characters in one font id.
struct Run {
    std::u16string text;
    std::int32_t fontId;
};

// The text frames and styles of hand-made items, measured in the pinned test fonts.
class OdpFramesFixture {
  public:
    OdpFramesFixture() : catalog(QST_PINNED_FONTS_CONF), measure(fonts, catalog) {
        fonts.Add(1, u"Arial", 10.0);
        fonts.Add(2, u"Arial Bold", 10.0, 0x00C01020U);
        fonts.Add(3, u"Courier New", 12.4);
    }

    // A selected text item of a text line (group `group`, or no text line for -1) over the box.
    S_FixedPosSize_TextItem& Item(const std::vector<Run>& runs,
                                  float left,
                                  float top,
                                  float right,
                                  float bottom,
                                  std::int32_t group = 7) {
        S_FixedPosSize_TextItem* item = page.NewItem(left, bottom, right, top);
        for (const Run& run : runs) {
            for (const char16_t c : run.text) {
                item->AppendCharacter(c, run.fontId, left);
            }
        }
        item->right = right;
        item->empty = 0;
        item->selected = 1;
        item->meanFontSize = 10.0;
        item->textLine = group >= 0 ? 1 : 0;
        item->lineGroup = group;
        if (!items.empty()) {
            items.back()->next = item;
            item->prev = items.back();
        }
        items.push_back(item);
        return *item;
    }

    Testing::FakeFonts fonts;
    Platform::Fonts::FontconfigCatalog catalog;
    C_TextMeasure measure;
    S_FixedPosSize_PageContent page = Testing::MakePageContent();
    std::vector<S_FixedPosSize_TextItem*> items;
    std::string styleText;
    std::string body;
    C_OdpTextStyles styles{fonts, measure, {}, styleText};
    C_OdpTextFrames frames{styles, body};
};

std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// Each font run is a span of its own, closed after its run; a text style is written once per
// font id, with the style words of the face made weight, and the fixed pitch for Courier New.
TEST(COdpTextFramesTest, EachRunIsAClosedSpanInItsFontsStyle) {
    OdpFramesFixture f;
    f.frames.AddItemFrame(
        f.Item({{u"plain ", 1}, {u"bold", 2}, {u" again", 1}}, 10, 10, 90, 22, -1));
    f.frames.AddItemFrame(f.Item({{u"code", 3}}, 10, 40, 40, 52, -1));
    EXPECT_NE(f.body.find("<text:span text:style-name=\"T1\">plain </text:span>"
                          "<text:span text:style-name=\"T2\">bold</text:span>"
                          "<text:span text:style-name=\"T1\"> again</text:span>"),
              std::string::npos)
        << f.body;
    EXPECT_EQ(Count(f.body, "<text:span"), Count(f.body, "</text:span>"));
    EXPECT_EQ(Count(f.styleText, "style:name=\"T1\""), 1U);
    const std::size_t bold = f.styleText.find("style:name=\"T2\"");
    ASSERT_NE(bold, std::string::npos);
    const std::string boldStyle =
        f.styleText.substr(bold, f.styleText.find("</style", bold) - bold);
    EXPECT_NE(boldStyle.find("fo:font-family=\"Arial\""), std::string::npos) << boldStyle;
    EXPECT_NE(boldStyle.find("fo:font-weight=\"bold\""), std::string::npos);
    EXPECT_NE(boldStyle.find("fo:color=\"#c01020\""), std::string::npos);
    EXPECT_NE(f.styleText.find("fo:font-family=\"Courier New\" style:font-family-generic=\"roman\" "
                               "style:font-pitch=\"fixed\" fo:font-size=\"12pt\""),
              std::string::npos)
        << f.styleText;
    // A frame of its own: a tenth wider than its 80-point box, a quarter of 12 points lower,
    // growing rather than wrapping.
    EXPECT_NE(
        f.body.find("presentation:style-name=\"pr2\" draw:text-style-name=\"P1\" "
                    "draw:layer=\"layout\" svg:width=\"3.104444cm\" svg:height=\"0.423333cm\" "
                    "svg:x=\"0.352778cm\" svg:y=\"0.458611cm\""),
        std::string::npos)
        << f.body;
}

// Lines that touch or overlap give a least line height of 0, never a negative one; a one-line
// paragraph takes 0.08 cm per 12 points of its font.
TEST(COdpTextFramesTest, LeastLineHeightsAreNeverNegative) {
    struct Case {
        const char* name;
        float secondTop;
        const char* expected;
    };
    const Case cases[] = {{"Apart", 34.0F, "line-height-at-least=\"0.42cm\""},
                          {"Touching", 22.0F, "line-height-at-least=\"0.00cm\""},
                          {"Overlapping", 15.0F, "line-height-at-least=\"0.00cm\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OdpFramesFixture f;
        S_FixedPosSize_TextItem& first = f.Item({{u"first line", 1}}, 10, 10, 200, 22);
        f.Item({{u"second line", 1}}, 10, c.secondTop, 200, c.secondTop + 12);
        f.frames.AddParagraphFrame(first, 10);
        EXPECT_NE(f.styleText.find(c.expected), std::string::npos) << f.styleText;
        EXPECT_EQ(f.styleText.find("at-least=\"-"), std::string::npos);
    }
    OdpFramesFixture f;
    f.frames.AddParagraphFrame(f.Item({{u"alone", 3}}, 10, 10, 60, 22), 10);
    EXPECT_NE(f.styleText.find("line-height-at-least=\"0.08cm\""), std::string::npos)
        << f.styleText;
}

// A line that fills nine tenths of the paragraph's box runs on into the next (joined by a blank
// unless it ends at a blank or a hyphen); a shorter one ends with a line break, and so does
// the last line when it is nearly empty. The paragraph ends after its text lines of one group.
TEST(COdpTextFramesTest, LinesThatDoNotFillTheBoxEndWithALineBreak) {
    struct Case {
        const char* name;
        const char16_t* firstText;
        double share; // of the box that the first line fills
        const char* expected;
    };
    const Case cases[] = {
        {"Fills", u"the first line", 0.95,
         "line</text:span> <text:span text:style-name=\"T1\">and the"},
        {"Short", u"the first line", 0.80,
         "line</text:span><text:line-break/><text:span text:style-name=\"T1\">and the"},
        {"Hyphen", u"the first di-", 0.95,
         "di-</text:span><text:span text:style-name=\"T1\">and the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OdpFramesFixture f;
        // The box is the second line's: the first line's own box does not widen it.
        S_FixedPosSize_TextItem& first = f.Item({{c.firstText, 1}}, 10, 10, 11, 22);
        const double box = f.measure.MeasureItemWidth(first) / c.share;
        S_FixedPosSize_TextItem& second = f.Item({{u"and the second line of the paragraph", 1}}, 10,
                                                 24, static_cast<float>(10 + box), 36);
        f.Item({{u"another group", 1}}, 10, 38, 100, 50, 8);
        const S_FixedPosSize_TextItem* last = f.frames.AddParagraphFrame(first, 10);
        EXPECT_EQ(last, &second);
        EXPECT_NE(f.body.find(c.expected), std::string::npos) << f.body;
        EXPECT_EQ(Count(f.body, "<text:line-break/>"), c.share < 0.9 ? 1U : 0U);
        EXPECT_EQ(f.frames.FramesWritten(), 1);
        EXPECT_EQ(f.body.find("another"), std::string::npos);
    }
}

} // namespace
} // namespace Vantrel::QST
