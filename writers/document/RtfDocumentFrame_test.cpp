/*
 * Checks the exact RTF text of the header tables, the page settings and the preamble. Each test
 * runs the functions on small inputs and compares whole strings, so a changed word, order or line
 * feed fails it. Fonts come from a fake table, which lets ids have gaps and names hold markup.
 */
#include "writers/document/RtfDocumentFrame.h"

#include "convert/model/ConversionOptions.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/testing/FakeFonts.h"

#include <gtest/gtest.h>

namespace Vantrel::Testing {

namespace {

TEST(RtfDocumentFrameTest, TablesNameEveryUsedIdAcrossGapsAndEscapeFaceNames) {
    FakeFonts fonts;
    // The top byte of the colour must not reach the table: 0xFF112233 gives red 17, green 34, blue
    // 51.
    fonts.Add(2, u"Arial", 10.0, 0xFF112233U);
    fonts.Add(3, u"A;B {C}", 10.0, 0xFF000000U);
    fonts.Add(5, u"\u6977", 10.0, 0xFFFF0000U);
    const std::string header = QST::BuildRtfHeader(fonts, {2, 3, 5});
    EXPECT_EQ(header, "{\\rtf1{\\fonttbl\n{\\f2 Arial;}\n{\\f3 A\\'3bB \\{C\\};}\n"
                      "{\\f5 \\u26999?;}\n}{\\colortbl;\n\\red0\\green0\\blue0;\n"
                      "\\red17\\green34\\blue51;\n\\red0\\green0\\blue0;\n"
                      "\\red0\\green0\\blue0;\n\\red255\\green0\\blue0;\n}");
}

TEST(RtfDocumentFrameTest, PageSettingsAndPreamble) {
    QST::ConversionOptions options;
    struct Case {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        std::string expected;
    };
    // 1700 points are 34000 twips, cut to 31680, while 1000 points stay 20000. The square page
    // shows that equal sides are not landscape.
    const Case cases[] = {
        {"WideAndCapped", 1700, 1000, "\\landscape\\paperw31680\\paperh20000"},
        {"Square", 500, 500, "\\paperw10000\\paperh10000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QST::C_RtfOutput output;
        QST::WriteRtfLandscape(output, c.width, c.height);
        QST::WriteRtfPageSize(output, c.width, c.height, true, options);
        EXPECT_EQ(output.Text(), c.expected);
    }
    options.bDefaultMargins = true;
    options.bFooter = true;
    QST::C_RtfOutput preamble;
    QST::WriteRtfPreamble(preamble, options);
    EXPECT_EQ(preamble.Text(), "\\viewkind1\\viewscale100\\margl0\\margr0\\margt0\\margb-20"
                               "\\deftab80\\dntblnsbdb\\expshrtn");
}

} // namespace

} // namespace Vantrel::Testing
