#include "writers/document/C_OdtDocument.h"

#include "writers/document/OdtXmlText.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Vantrel::Testing {

namespace {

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
    EXPECT_EQ(QST::OdtFontFamilyValue(u"A'B"), "&quot;A&apos;B&quot;");
    EXPECT_EQ(QST::OdtFontFamilyValue(u"A&B"), "&apos;A&amp;B&apos;");
}

TEST(COdtDocumentTest, StylesAreNumberedPerPageWithTheirProperties) {
    QST::C_OdtDocument odt;
    odt.StartPage(3);
    odt.WriteOdtPageLayout(3, 612.9, 792.0, {72.5, 72.0, 36.0, 36.0});
    odt.AddOdtParagraphStyle("fo:margin-top=\"0.00pt\"");
    odt.AddOdtTabStop(true, 100.0);
    odt.AddOdtTabStop(true, 200.0);
    odt.AddOdtParagraphStyle("");
    QST::S_OdtRunStyle style{u"Arial Bold", u"Arial Bold", 10.5, 97, -6.0, 0xFF204060U};
    EXPECT_EQ(odt.WriteOdtTextStyle(style), "T3_1");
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

TEST(COdtDocumentTest, BrokenTailsEndTheConversion) {
    QST::C_OdtDocument odt;
    odt.StartPage(1);
    odt.AddOdtParagraphStyle("");
    odt.AddOdtTabStop(false, 10.0);
    EXPECT_THROW(odt.AppendOdtParagraphProperties("fo:x=\"1\"", false), std::runtime_error);
    EXPECT_THROW(odt.AppendOdtBlank(), std::runtime_error); // no paragraph yet
    odt.AddOdtParagraph("");
    EXPECT_THROW(odt.AppendOdtText(u"x"), std::runtime_error); // no span open
    odt.EndOdtPage();
    EXPECT_EQ(odt.ContentXml().find("<text:p text:style-name=\"P1_1\"></text:p>") !=
                  std::string::npos,
              true);
}

} // namespace

} // namespace Vantrel::Testing
