/*
 * Checks the glyph-name rules and the cleaning pass against tables of cases, with font
 * descriptions made of literals instead of font records. The name cases go through
 * AppendSimpleFontUnicode from empty text with invalid characters not shown, so their expected
 * text is what remains after cleaning. The length limit, the cleaning of given strings and lone
 * surrogates are tested by direct calls.
 */
#include "pdf/render/fonts/GlyphNameUnicode.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

constexpr S_GlyphNameFont kPlain{u"Arial", u"Arial", 3};
constexpr S_GlyphNameFont kSymbolFace{u"Symbol", u"Symbol", 0};
// The two dingbat fonts separate the two conditions: this one has encoding kind 0 and matches by
// its base font name, the next has a base name without "ZapfDingbats" and matches by kind 5.
constexpr S_GlyphNameFont kDingbatBase{u"QST/ZapfDingbats", u"ABCDEF+ZapfDingbats", 0};
constexpr S_GlyphNameFont kDingbatEncoding{u"Arial", u"Dingbats", 5};
constexpr S_GlyphNameFont kCalibri{u"Calibri", u"DENBOP+Calibri", 0};
constexpr S_GlyphNameFont kMathPi{u"Arial", u"XYZ+MathematicalPi-One", 0};

struct TextCase {
    const char* name;
    S_GlyphNameFont font;
    std::string_view glyph;
    std::uint8_t code;
    std::u16string_view text; // empty: no text, false
};

// Where a name should be refused, the code is chosen so that its own character is the expected
// text: "g123" at 0x37 gives "7". The ligature case uses code 0x01, so falling back to the code
// would leave no text at all.
constexpr TextCase kTextCases[] = {
    {"WinAnsiLetter", kPlain, "A", 0x41, u"A"},
    {"WinAnsiBullet", kPlain, "bullet", 0x95, u"\u2022"},
    {"NoNameGivesCode", kPlain, "", 0x41, u"A"},
    {"UnknownNameGivesCode", kPlain, "g123", 0x37, u"7"},
    {"NotdefGivesNothing", kPlain, ".notdef", 0x41, u""},
    {"DecimalCName", kPlain, "C0233", 0x10, u"\u00E9"},
    {"DecimalCZeroGivesCode", kPlain, "C0000", 0x41, u"A"},
    {"DecimalCNotDigits", kPlain, "C12ab", 0x41, u"A"},
    {"UniForm", kPlain, "uni20AC", 0x80, u"\u20AC"},
    {"UniFormWithSuffix", kPlain, "uni0041.sc", 0x61, u"A"},
    {"UniFormLigature", kPlain, "uni00660069", 0x01, u"fi"},
    {"UniFormLowercaseHexRefused", kPlain, "uni20ac", 0x41, u"A"},
    {"UniFormSurrogateRefused", kPlain, "uniD83D", 0x41, u"A"},
    {"UFormAstral", kPlain, "u1F600", 0x41, u"\U0001F600"},
    {"UFormBeyondUnicodeRefused", kPlain, "u110000", 0x41, u"A"},
    {"SymbolFacePrivateUse", kSymbolFace, "alpha", 0x61, u"\uF061"},
    {"OtherFaceGreek", kPlain, "alpha", 0x61, u"\u03B1"},
    {"DingbatByBaseName", kDingbatBase, "a1", 0x21, u"\u2701"},
    {"DingbatByEncoding", kDingbatEncoding, "a1", 0x21, u"\u2701"},
    {"DingbatNameElsewhereUnknown", kPlain, "a1", 0x21, u"!"},
    {"MathAlternate", kPlain, "uni0028.alt1", 0x28, u"\uE004"},
    {"ExtraName", kPlain, "Cbb", 0x43, u"\u2102"},
    {"CalibriHyphenQuirk", kCalibri, "g882", 0x2D, u"-"},
    {"CalibriOtherGlyph", kCalibri, "g883", 0x41, u"A"},
    {"MathPiDivide", kMathPi, "bullet", 2, u"\u00F7"},
    {"ControlCodeRemoved", kPlain, "", 0x09, u""},
    {"TabNameRemoved", kPlain, "uni0009", 0x41, u""},
};

TEST(GlyphNameUnicodeTest, SimpleFontCodes) {
    for (const auto& c : kTextCases) {
        SCOPED_TRACE(c.name);
        std::u16string text;
        EXPECT_EQ(AppendSimpleFontUnicode(c.font, c.glyph, c.code, false, text), !c.text.empty());
        EXPECT_EQ(text, c.text);
    }
}

TEST(GlyphNameUnicodeTest, OverlongNamesAreKnownToNoRule) {
    std::string name = "uni0041";
    name.append(200, 'x');
    EXPECT_EQ(UnicodeForGlyphName(name, kPlain), u"");
    // 3 + 40 * 4 = 163 bytes: a well-formed name that is refused for its length alone.
    // UnicodeFromNameForm has no such limit and gives 40 units.
    std::string ligature = "uni";
    for (int i = 0; i < 40; ++i) {
        ligature += "0041";
    }
    EXPECT_EQ(UnicodeForGlyphName(ligature, kPlain), u"");
    EXPECT_EQ(UnicodeFromNameForm(ligature)->size(), 40u);
}

struct CleanCase {
    const char* name;
    std::u16string_view face;
    bool show;
    std::u16string_view in;
    std::u16string_view out;
};

// "Wingdings 3" shows that part of the face name is enough to match. The last case holds values
// just outside the control set and a whole surrogate pair, which must pass unchanged.
constexpr CleanCase kCleanCases[] = {
    {"RemovedWhenOff", u"Arial", false, u"a\u0001b\u007F\u0081c", u"abc"},
    {"ReplacedWhenOn", u"Arial", true, u"a\u0001\u009D", u"a\u00A4\u00A4"},
    {"AdjacentInvalidUnits", u"Arial", false, u"\u0001\u0002x", u"x"},
    {"WingdingsKeepsControls", u"Wingdings 3", false, u"\u0001", u"\u0001"},
    {"NoCharacterBecomesReplacement", u"Arial", false, u"a\uFFFFb\uFFFE", u"a\uFFFDb\uFFFD"},
    {"WingdingsNoCharacterReplaced", u"Wingdings", false, u"\uFFFF\u0001", u"\uFFFD\u0001"},
    {"OrdinaryTextKept", u"Arial", false, u"\u0080\u00A0\U0001F600", u"\u0080\u00A0\U0001F600"},
};

TEST(GlyphNameUnicodeTest, CleanMappedText) {
    for (const auto& c : kCleanCases) {
        SCOPED_TRACE(c.name);
        // A copy, because CleanMappedText edits its argument in place.
        std::u16string text(c.in);
        CleanMappedText(c.face, c.show, text);
        EXPECT_EQ(text, c.out);
    }
}

TEST(GlyphNameUnicodeTest, LoneSurrogatesBecomeTheReplacementCharacter) {
    std::u16string text{char16_t{0xD800}, u'a', char16_t{0xDC00}, char16_t{0xD83D},
                        char16_t{0xDE00}};
    CleanMappedText(u"Arial", true, text);
    EXPECT_EQ(text, u"\uFFFDa\uFFFD\U0001F600");
}

// The counterpart of ControlCodeRemoved: a control code with no name gives U+00A4 instead of
// nothing, and so the result is true.
TEST(GlyphNameUnicodeTest, ShownInvalidCodeStillGivesText) {
    std::u16string text;
    EXPECT_TRUE(AppendSimpleFontUnicode(kPlain, "", 0x01, true, text));
    EXPECT_EQ(text, u"\u00A4");
}

} // namespace
} // namespace Vantrel::QST
