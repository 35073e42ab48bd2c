/*
 * Checks the family mapping on its own, then the rules written when ids from a fake font table are
 * registered. Expected rules are spelled out as text, so a change in property order or number
 * format makes a test fail.
 */
#include "writers/sheet/HtmlFontClasses.h"

#include "convert/model/testing/FakeFontTable.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

TEST(HtmlFontClassesTest, FamiliesMapKnownFacesAndQuoteOthersSafely) {
    struct Case {
        const char* name;
        std::u16string_view face;
        std::string_view family;
    };
    // "CourierArial" holds two known parts and shows that table order decides. The hostile face
    // loses its quote, comma, semicolon and braces, and a face of quotes alone leaves just the
    // generic family.
    const Case cases[] = {
        {"Times", u"TimesNewRomanPS-BoldMT", "Times,serif"},
        {"CourierBeforeArial", u"CourierArial", "Courier New,serif"},
        {"Arial", u"Arial-ItalicMT", "Arial,serif"},
        {"Symbol", u"Symbol", "Symbol,serif"},
        {"OtherQuoted", u"Minion-Regular", "\"Minion-Regular\",serif"},
        {"HostileCleaned", u"a\",x;}body{", "\"axbody\",serif"},
        {"NothingLeft", u"\"\"", "serif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CssFontFamily(c.face), c.family);
    }
}

TEST(HtmlFontClassesTest, EachFontIdGetsOneSpanAndDivRuleWhenFirstMet) {
    Testing::FakeFontTable table;
    // 11.96 plus the 0.05 that Register adds is 12.01, printed as 12.0. 1e300 is finite, so it is
    // clamped to 1000 instead of getting the default size.
    const std::int32_t bold = table.Add(11.96, 0x00112233, u"Helvetica-BoldOblique");
    const std::int32_t italic = table.Add(1e300, 0, u"Palatino-Italic");
    C_HtmlFontClasses classes(&table);
    classes.Register(bold);
    classes.Register(italic);
    classes.Register(bold);
    classes.Register(999); // no entry
    EXPECT_EQ(classes.Count(), 3U);
    const std::string& rules = classes.StyleRules();
    const std::string boldRule = "{font-family:\"Helvetica-BoldOblique\",serif;font-size:12.0px;"
                                 "color:rgb(17,34,51);font-weight:bold;font-style:oblique}\r\n";
    EXPECT_NE(rules.find("span.cls_001" + boldRule + "div.cls_001" + boldRule), std::string::npos)
        << rules;
    EXPECT_NE(rules.find("span.cls_002{font-family:\"Palatino-Italic\",serif;font-size:1000.0px;"
                         "color:rgb(0,0,0);font-weight:normal;font-style:italic}"),
              std::string::npos)
        << rules;
    EXPECT_NE(rules.find("div.cls_999{"), std::string::npos);
    // A search from the first div rule onwards finds no further span rule, so the repeated
    // Register(bold) wrote nothing.
    EXPECT_EQ(rules.find("span.cls_001", rules.find("div.cls_001")), std::string::npos);
    EXPECT_EQ(C_HtmlFontClasses::ClassName(1234), "cls_1234");
}

} // namespace
} // namespace Vantrel::QST
