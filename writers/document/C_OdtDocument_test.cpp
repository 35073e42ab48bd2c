/*
 * Checks the document builder by calling it as a page writer would and searching the XML it
 * returns for exact pieces. Small tests cover escaping, numbering, failing tails, frames and
 * sections, taking back paragraph ends, and rewriting remembered properties; the last one drives
 * the run formatter with fake fonts on top of the same builder. The expected strings fix attribute
 * order and blanks, so a harmless-looking change in the markup's layout can fail them.
 */
#include "writers/document/C_OdtDocument.h"

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "writers/document/C_OdtRunFormatter.h"
#include "writers/document/OdtXmlText.h"
#include "writers/document/testing/FakeFonts.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

namespace Vantrel::Testing {

namespace {

// Text and attributes follow different rules: a tab becomes an element in text but is dropped from
// an attribute value, which cannot hold elements.
TEST(OdtXmlTextTest, EverythingIsEscapedAndControlsDropped) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string expected;
    };
    const Case cases[] = {
        {"Markup", u"&<>\"'", "&amp;&lt;&gt;&quot;&apos;"},
        {"Blanks", u"a   b", "a <text:s/><text:s/>b"},
        {"TabAndBreaks", u"a\tb\nc\r\nd", "a<text:tab/>b<text:line-break/>c<text:line-break/>d"},
        {"Controls", std::u16string(u"a") + char16_t{0} + u"\x01\x1F\uFFFE" + u"b", "ab"},
        {"NonBmp", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"LoneSurrogate", std::u16string(1, char16_t{0xDC00}), "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        bool blank = false;
        QST::AppendOdtXmlText(out, c.text, blank);
        EXPECT_EQ(out, c.expected);
    }
    EXPECT_EQ(QST::XmlAttributeText(u"a\tb\"<"), "ab&quot;&lt;");
    const QST::S_OdtFaceName face = QST::CleanOdtFaceName(u"Arial Bold Italic");
    EXPECT_EQ(face.name, u"Arial");
    EXPECT_TRUE(face.bold && face.italic);
    // The family name is wrapped in quotation marks that do not occur in it: an apostrophe in the
    // name switches the wrapping from apostrophes to double quotes.
    EXPECT_EQ(QST::OdtFontFamilyValue(u"A'B"), "&quot;A&apos;B&quot;");
    EXPECT_EQ(QST::OdtFontFamilyValue(u"A&B"), "&apos;A&amp;B&apos;");
}

TEST(COdtDocumentTest, StylesAreNumberedPerPageWithTheirProperties) {
    QST::C_OdtDocument odt;
    odt.StartPage(3);
    // The fractions are there to be cut: the checks below expect 612pt for the width and 72pt for
    // the left margin.
    odt.WriteOdtPageLayout(3, 612.9, 792.0, {72.5, 72.0, 36.0, 36.0});
    odt.AddOdtParagraphStyle("fo:margin-top=\"0.00pt\"");
    odt.AddOdtTabStop(true, 100.0);
    // The second stop has to join the first one's list, which exercises the branch that finds the
    // tab tail already in place.
    odt.AddOdtTabStop(true, 200.0);
    odt.AddOdtParagraphStyle("");
    // The letter spacing of -6 twips is expected as -0.30pt, and the colour without its top byte
    // as 204060.
    QST::S_OdtRunStyle style{u"Arial Bold", u"Arial Bold", 10.5, 97, -6.0, 0xFF204060U};
    EXPECT_EQ(odt.WriteOdtTextStyle(style), "T3_1");
    // Rounds down to 10.5, so no 10.7 may appear in the output; the 10.96 after it reaches 11.0.
    style.size = 10.7;
    odt.WriteOdtTextStyle(style);
    style.size = 10.96;
    odt.WriteOdtTextStyle(style);
    odt.AddOdtParagraph("");
    odt.OpenOdtSpan("T3_1");
    odt.AppendOdtText(u"x   y");
    const std::string content = odt.ContentXml();
    const std::string styles = odt.StylesXml();
    for (const char* piece :
         {"style:name=\"P3_1\" style:family=\"paragraph\" style:parent-style-name=\"Standard\" "
          "style:master-page-name=\"master3\">",
          "style:name=\"P3_2\" style:family=\"paragraph\" style:parent-style-name=\"Standard\">",
          "<style:tab-stop style:position=\"200.00pt\" style:leader-style=\"dotted\" "
          "style:leader-text=\".\"/>",
          "style:font-name=\"Arial\" fo:font-weight=\"bold\" fo:font-size=\"10.5pt\" "
          "fo:color=\"#204060\" style:text-scale=\"97%\" fo:letter-spacing=\"-0.30pt\"",
          "fo:font-size=\"11.0pt\"",
          "<text:p text:style-name=\"P3_2\"><text:span text:style-name=\"T3_1\">x "
          "<text:s/><text:s/>y</text:span></text:p>"}) {
        EXPECT_NE(content.find(piece), std::string::npos) << piece;
    }
    EXPECT_EQ(content.find("fo:font-size=\"10.7"), std::string::npos);
    EXPECT_NE(styles.find("fo:margin-left=\"72pt\""), std::string::npos);
    EXPECT_NE(styles.find("fo:page-width=\"612pt\""), std::string::npos);
    EXPECT_NE(styles.find("style:master-page style:name=\"master3\" "
                          "style:page-layout-name=\"pm3\""),
              std::string::npos);
}

// A call that finds the wrong tail throws before it cuts anything, so the document stays usable
// and the final check finds the empty paragraph intact.
TEST(COdtDocumentTest, BrokenTailsEndTheConversion) {
    QST::C_OdtDocument odt;
    odt.StartPage(1);
    odt.AddOdtParagraphStyle("");
    odt.AddOdtTabStop(false, 10.0);
    // The style now ends in the tab tail, whose last characters match the style tail, so this
    // needs the separate test in AppendOdtParagraphProperties.
    EXPECT_THROW(odt.AppendOdtParagraphProperties("fo:x=\"1\"", false), std::runtime_error);
    EXPECT_THROW(odt.AppendOdtBlank(), std::runtime_error); // no paragraph yet
    odt.AddOdtParagraph("");
    EXPECT_THROW(odt.AppendOdtText(u"x"), std::runtime_error); // no span open
    // Adds nothing, because the page already has a paragraph and no markup is waiting.
    odt.EndOdtPage();
    EXPECT_EQ(odt.ContentXml().find("<text:p text:style-name=\"P1_1\"></text:p>") !=
                  std::string::npos,
              true);
}

std::size_t Occurrences(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    // Searching on from one character past each hit ends the loop when find reports no further
    // match.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The body of content.xml: what follows "<office:text>".
std::string Body(const QST::C_OdtDocument& odt) {
    // The styles are cut off so that counts and endings concern the body alone.
    const std::string content = odt.ContentXml();
    return content.substr(content.find("<office:text>"));
}

TEST(COdtDocumentTest, FramesAndSectionsCloseOnceEachAndStayWellFormed) {
    QST::C_OdtDocument odt;
    odt.StartPage(1);
    odt.WriteOdtPageLayout(1, 612, 792, {});
    odt.AddOdtParagraphStyle("");
    odt.AddOdtParagraph("");
    // The first frame joins the page's paragraph; opening the second closes it.
    odt.OpenOdtTextFrame({72, 700, 200, 5, 1}, "fo:text-align=\"justify\"");
    odt.OpenOdtTextFrame({72, 740, 200, 5, 2}, "fo:text-align=\"left\"");
    // Closes the second frame before the section starts, so the frame stays outside it.
    odt.OpenOdtSection(2, "     <style:column style:rel-width=\"1*\"/>\n");
    odt.AddOdtParagraphStyle("");
    odt.AddOdtParagraph("");
    // Joins the paragraph just added within the section, so the page's end has both a frame and a
    // section to close.
    odt.OpenOdtTextFrame({72, 760, 200, 5, 3}, "");
    odt.EndOdtPage(); // closes the frame, then the section
    odt.StartPage(2);
    odt.WriteOdtPageLayout(2, 612, 792, {});
    // A frame on a page without a paragraph opens its own, which starts the page.
    odt.OpenOdtTextFrame({10, 10, 100, 5, 4}, "");
    odt.CloseOdtTextFrame();
    // The repeated close and the section close find nothing open and must add no end tags.
    odt.CloseOdtTextFrame();
    odt.CloseOdtSection();
    odt.EndOdtPage();
    const std::string content = odt.ContentXml();
    const std::string body = Body(odt);
    EXPECT_EQ(Occurrences(body, "<draw:frame "), 4U);
    EXPECT_EQ(Occurrences(body, "</draw:frame>"), 4U);
    EXPECT_EQ(Occurrences(body, "<text:section "), 1U);
    EXPECT_EQ(Occurrences(body, "</text:section>"), 1U);
    // The frame and the paragraph around it have to end before the section does.
    EXPECT_NE(body.find("</draw:frame>\n  </text:p>\n</text:section>"), std::string::npos) << body;
    EXPECT_NE(
        content.find("style:name=\"P2_1\" style:family=\"paragraph\" "
                     "style:parent-style-name=\"Standard\" style:master-page-name=\"master2\""),
        std::string::npos);
    EXPECT_NE(content.find("<style:columns fo:column-count=\"2\">"), std::string::npos);
    const TempDir dir;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before xmllint reads it.
    std::ofstream(dir / "content.xml", std::ios::binary) << content;
    // With --noout xmllint only parses the file, so exit code 0 means it is well formed. The
    // program has to be installed where the tests run.
    const ProgramRun lint = RunProgram({"xmllint", "--noout", (dir / "content.xml").string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
}

// Each case starts from one paragraph holding a span with "x" and compares the exact end of the
// body after its steps.
TEST(COdtDocumentTest, ParagraphEndsTakeBackWhatTheEmittersAsk) {
    struct Case {
        const char* name;
        void (*steps)(QST::C_OdtDocument&);
        std::string_view bodyEnd;
    };
    const Case cases[] = {
        {"OneLineBreak",
         [](QST::C_OdtDocument& odt) {
             // The second call must find the first break and add nothing.
             odt.AppendOdtLineBreak();
             odt.AppendOdtLineBreak();
         },
         ">x</text:span><text:line-break/></text:p>\n"},
        {"LineBreakTakenBack",
         [](QST::C_OdtDocument& odt) {
             odt.AppendOdtLineBreak();
             EXPECT_TRUE(odt.DropOdtFinalLineBreak());
             // The second call returns false, since only one break was there.
             EXPECT_FALSE(odt.DropOdtFinalLineBreak());
         },
         ">x</text:span></text:p>\n"},
        {"BlankTakenBack",
         [](QST::C_OdtDocument& odt) {
             odt.AppendOdtBlank();
             EXPECT_TRUE(odt.DropOdtFinalBlank());
         },
         ">x</text:span></text:p>\n"},
        {"TabTakesTheBlank",
         [](QST::C_OdtDocument& odt) {
             odt.AppendOdtBlank();
             // The plain blank disappears, leaving the tab directly behind the span.
             odt.AppendOdtTab();
         },
         ">x</text:span><text:tab/></text:p>\n"},
        {"HyphenJoinsTheWord",
         [](QST::C_OdtDocument& odt) {
             // The hyphen joins the same span, so "x-" is cut back to "x" inside it.
             odt.AppendOdtText(u"-");
             EXPECT_TRUE(odt.DropOdtFinalHyphen());
         },
         ">x</text:span></text:p>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QST::C_OdtDocument odt;
        odt.StartPage(1);
        odt.AddOdtParagraphStyle("");
        odt.AddOdtParagraph("");
        // No style of this name is written; the document takes the name as given.
        odt.OpenOdtSpan("T1_1");
        odt.AppendOdtText(u"x");
        c.steps(odt);
        // Including the closing tags of the part shows that nothing follows the paragraph.
        EXPECT_TRUE(
            Body(odt).ends_with(std::string(c.bodyEnd) +
                                "</office:text>\n</office:body>\n</office:document-content>\n"))
            << Body(odt);
    }
}

TEST(COdtDocumentTest, RememberedPropertiesAreRewrittenWithinTheirRoom) {
    QST::C_OdtDocument odt;
    odt.StartPage(1);
    odt.AddOdtParagraphStyle("fo:margin-left=\"0.00pt\"");
    // The attribute takes 23 characters and the padding 38, so 61 are remembered. The 80 offered
    // below are refused, while the 49 of the longer pair fit.
    odt.AppendOdtParagraphProperties(" fo:margin-top=\"9.00pt\"" + std::string(38, ' '), true);
    // A further style shows that the rewrite reaches back to the remembered place and not to the
    // last style.
    odt.AddOdtParagraphStyle("");
    EXPECT_FALSE(odt.RewriteRememberedProperties(std::string(80, 'x'))); // no room
    EXPECT_TRUE(
        odt.RewriteRememberedProperties(" fo:margin-top=\"2.00pt\" fo:margin-bottom=\"7.00pt\""));
    const std::string content = odt.ContentXml();
    // Two blanks stand before the margin: the separator added on appending, and the one that
    // begins the properties.
    EXPECT_NE(content.find("fo:margin-left=\"0.00pt\"  fo:margin-top=\"2.00pt\" "
                           "fo:margin-bottom=\"7.00pt\"     "),
              std::string::npos)
        << content;
    odt.ForgetRememberedProperties();
    EXPECT_FALSE(odt.RewriteRememberedProperties(" fo:margin-top=\"1.00pt\""));
}

// A text style for every item and for every change of font inside one; a raised character keeps
// the run's font and is written raised in a style of its own, a run of CJK after a first Latin
// character shares its style, an emoji's two halves stay in one span.
TEST(COdtRunFormatterTest, StylesFollowTheItemsAndTheirFonts) {
    FakeFonts fonts;
    fonts.Add(1, u"Arial", 10.0);
    fonts.Add(2, u"Arial Bold", 10.0);
    fonts.Add(3, u"Times New Roman", 6.0);
    QST::C_OdtDocument odt;
    QST::C_OdtRunFormatter runs(fonts, odt);
    odt.StartPage(1);
    runs.StartPage();
    odt.AddOdtParagraphStyle("");
    odt.AddOdtParagraph("");
    QST::S_FixedPosSize_TextItem first(0, 10, 50, 0, 0);
    // The third character uses the smaller font 3, and the checks below expect it raised; the
    // first and second differ only in font.
    for (const auto& [c, font] : {std::pair{u'a', 1}, {u'b', 2}, {u'2', 3}, {u'\u6F22', 2}}) {
        first.AppendCharacter(c, font, 0.0F);
    }
    first.styleRunCount = 1;
    first.styleRuns[0] = {2, 2, 1};
    // The -4 is in twips and is expected as -0.20pt, next to a scale of 90%.
    runs.SetRunFit(90, -4.0);
    runs.WriteItemText(first);
    QST::S_FixedPosSize_TextItem second(60, 10, 90, 0, 0);
    // The loop passes the emoji as two surrogate halves in separate calls, which have to come out
    // as one four-byte UTF-8 character.
    for (const char16_t c : std::u16string(u"\u6F22\U0001F600")) {
        second.AppendCharacter(c, 2, 0.0F);
    }
    runs.WriteItemText(second);
    const std::string content = odt.ContentXml();
    // The last character of the first item gets T1_4 although T1_2 has the same font, because the
    // raised style stands between. The second item goes on in T1_4.
    EXPECT_NE(Body(odt).find("<text:span text:style-name=\"T1_1\">a</text:span>"
                             "<text:span text:style-name=\"T1_2\">b</text:span>"
                             "<text:span text:style-name=\"T1_3\">2</text:span>"
                             "<text:span text:style-name=\"T1_4\">\xE6\xBC\xA2</text:span>"
                             "<text:span text:style-name=\"T1_4\">\xE6\xBC\xA2"
                             "\xF0\x9F\x98\x80</text:span>"),
              std::string::npos)
        << Body(odt);
    // The quotes match the name both where a style is defined and where a span uses it, so no
    // fifth style may exist in either place.
    EXPECT_EQ(content.find("\"T1_5\""), std::string::npos);
    EXPECT_NE(content.find("fo:letter-spacing=\"-0.20pt\" style:text-position=\"super 58%\""),
              std::string::npos)
        << content;
    EXPECT_NE(content.find("style:font-name=\"Arial\" fo:font-weight=\"bold\" "
                           "fo:font-size=\"10.0pt\" fo:color=\"#000000\" style:text-scale=\"90%\" "
                           "fo:letter-spacing=\"-0.20pt\""),
              std::string::npos)
        << content;
}

} // namespace

} // namespace Vantrel::Testing
