/*
 * Checks the exact RTF text for single characters, for runs and for links. The helpers build an
 * item in one font or escape a string character by character, and the tests compare the whole
 * output, so a missing brace or a repeated run header shows up at once.
 */
#include "writers/document/C_RunFormatter.h"

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/testing/FakeFonts.h"

#include <gtest/gtest.h>
#include <memory>

namespace Vantrel::Testing {

namespace {

std::string Escaped(std::u16string_view text) {
    QST::C_RtfOutput output;
    for (const char16_t c : text) {
        QST::AppendRtfCharacter(output, c);
    }
    return std::string(output.Text());
}

// Gives each character the same font id; a test that needs a second font overwrites entries of
// fontIds afterwards.
std::unique_ptr<QST::S_FixedPosSize_TextItem> MakeItem(std::u16string_view text,
                                                       std::int32_t fontId) {
    auto item = std::make_unique<QST::S_FixedPosSize_TextItem>(0.0F, 10.0F, 100.0F, 0.0F, 0);
    for (const char16_t c : text) {
        item->AppendCharacter(c, fontId, 0.0F);
    }
    item->empty = 0;
    return item;
}

TEST(CRunFormatterTest, CharactersAreEscapedForRtf) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string expected;
    };
    // The negative numbers are the code units less 65536: 0xF0B7 is 61623 and gives -3913, and
    // U+1F600 splits into 0xD83D and 0xDE00, giving -10179 and -8704. 0xFE is the last code
    // written as a byte, 0xFF the first written by number.
    const Case cases[] = {
        {"Markup", u"{a}\\", "\\{a\\}\\\\"},
        {"Latin1ByteUpToFE", u"\u00FE", "\xFE"},
        {"FFAndEuroAsUnicode", u"\u00FF\u20AC", "\\u255?\\u8364?"},
        {"PrivateUseIsNegative", u"\uF0B7", "\\u-3913?"},
        {"SurrogatePairAsTwo", u"\U0001F600", "\\u-10179?\\u-8704?"},
        {"NulIsAnEscapeNotAByte", std::u16string(u"a") + char16_t{0} + u"b", "a\\'00b"},
        {"TabAndLineFeed", u"\t\n", "\\tab \\line "},
        {"C1Control", u"\u0085", "\\u133?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Escaped(c.text), c.expected);
    }
}

TEST(CRunFormatterTest, RunsNameTheirFontOnceWithSizeStyleAndPosition) {
    FakeFonts fonts;
    fonts.Add(1, u"Arial Bold Italic", 10.0);
    fonts.Add(2, u"Times New Roman", 10.5);
    QST::C_RtfOutput output;
    QST::C_RunFormatter runs(fonts, output);
    const auto first = MakeItem(u"ab", 1);
    const auto second = MakeItem(u"cd", 1);
    runs.WriteItemText(*first, false);
    runs.WriteItemText(*second, false);
    // The second item adds only its letters, because the formatter still holds font 1 from the
    // first.
    EXPECT_EQ(output.Text(), "\\ul0\\nosupersub\\cf1\\f1\\fs20\\b\\i abcd");

    output.Clear();
    // A raised character has a smaller size, so a font of its own; the range raises its run.
    fonts.Add(4, u"Times New Roman", 7.0);
    const auto raised = MakeItem(u"x2", 2);
    // The differing id is what starts a new run at the second character; the raised position alone
    // would not.
    raised->fontIds[1] = 4;
    raised->styleRunCount = 1;
    raised->styleRuns[0] = {1, 1, 1};
    runs.WriteItemText(*raised, true);
    // Both runs end up at 21 half-points by different sums: 10.5 times 2 on the line, and 7.0
    // times 3 for the raised one.
    EXPECT_EQ(output.Text(), "\\ul0\\nosupersub\\cf2\\f2\\fs21\\b0\\i0 x"
                             "\\ul0\\super\\cf4\\f4\\fs21\\b0\\i0 2");
    // Clearing the output leaves the set of used fonts alone, so font 1 is still in it.
    EXPECT_EQ(runs.UsedFontIds(), (std::set<std::int32_t>{1, 2, 4}));
}

TEST(CRunFormatterTest, ALinkBecomesAFieldAndTheFontIsNamedAgainAfterIt) {
    FakeFonts fonts;
    fonts.Add(3, u"Times New Roman", 10.0);
    QST::C_RtfOutput output;
    QST::C_RunFormatter runs(fonts, output);
    const auto item = MakeItem(u"see xyz now", 3);
    item->linkCount = 1;
    // Positions 5 to 7, counted from 1, are the letters "xyz".
    item->links[0] = {5, 7, u"http://a.example/\"q\" {b}"};
    runs.WriteItemText(*item, false);
    const std::string font = "\\ul0\\nosupersub\\cf3\\f3\\fs20\\b0\\i0 ";
    // The same font is named three times: at the start, inside the field, and after it, since the
    // closing braces undo what the field set. In the target the quotes, the blank and the braces
    // become percent codes.
    EXPECT_EQ(output.Text(), font + "see " +
                                 "{\\field{\\*\\fldinst {HYPERLINK "
                                 "\"http://a.example/%22q%22%20%7Bb%7D\" }}{\\fldrslt {" +
                                 font + "xyz}}}" + font + " now");
}

} // namespace

} // namespace Vantrel::Testing
