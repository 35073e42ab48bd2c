/*
 * Checks the text that a font record gives for a code, through GetUnicode and ShownUnicode. The
 * helpers build a simple font whose 256 base names come from a standard table; the tests then set
 * names in differenceNames or attach a ToUnicode map, and compare the text and, in places, the
 * code length and the return value. Two tests ask for the same codes repeatedly, because a record
 * keeps text between calls. A test that changes a name after such a lookup therefore calls
 * nameUnicode.Forget for that code before asking again.
 */
#include "pdf/render/fonts/FontUnicode.h"

#include "pdf/render/fonts/GlyphNameTables.h"

#include <array>
#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

// The result is a temporary at the call sites and lives until the end of the full expression, so
// nothing may keep a span of it longer than that.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A simple font with the base names of a standard table, as the font manager fills them.
std::unique_ptr<S_FixedPosSize_Font>
SimpleFont(std::int32_t encodingKind, GlyphNameTableId table, std::u16string faceName) {
    auto font = std::make_unique<S_FixedPosSize_Font>();
    font->kind = FontKind::TrueType;
    font->encodingKind = encodingKind;
    font->faceName = std::move(faceName);
    // The counter is wider than a byte on purpose: a uint8_t would wrap from 255 to 0 and the loop
    // would not end.
    for (std::uint16_t code = 0; code < 256; ++code) {
        bool found = false;
        font->baseNames[code] =
            S_GlyphNameTable::NameForCode(&GetGlyphNameTable(table), found, code);
    }
    return font;
}

// Starts from empty text and length 0 and drops the return value, so a case is judged by its text
// alone.
std::u16string
TextOf(const S_FixedPosSize_Font& font, std::string_view code, bool showInvalid = false) {
    std::u16string text;
    std::size_t length = 0;
    (void)GetUnicode(font, Bytes(code), length, showInvalid, text);
    return text;
}

TEST(FontUnicodeTest, SimpleFontsByGlyphName) {
    const auto winAnsiFont = SimpleFont(kEncodingWinAnsi, GlyphNameTableId::WinAnsi, u"Arial");
    winAnsiFont->differenceNames[0x80] = "uni20AC";
    // Decimal 233 is 0xE9, so the text is U+00E9; the digits are not read as hex.
    winAnsiFont->differenceNames[0x81] = "C0233";
    // Zero is refused as a decimal name, so the code itself becomes the text. U+0082 is not among
    // the control values that cleaning removes, so it stays.
    winAnsiFont->differenceNames[0x82] = "C0000";
    winAnsiFont->differenceNames[0x83] = "u1F600";
    winAnsiFont->differenceNames[0x84] = ".notdef";
    // Code "a" is 0x61, which this table names alpha. The face name "Symbol" then sends alpha to
    // private use: 0xF000 + 0x61 = U+F061.
    const auto symbolFont = SimpleFont(kEncodingBuiltIn, GlyphNameTableId::SymbolCodes, u"Symbol");
    const S_FixedPosSize_Font& winAnsi = *winAnsiFont;
    const S_FixedPosSize_Font& symbol = *symbolFont;
    struct Case {
        const char* name;
        const S_FixedPosSize_Font& font;
        std::string_view code;
        std::u16string expected;
    };
    const Case cases[] = {
        {"WinAnsiLetter", winAnsi, "A", u"A"},
        {"WinAnsiBullet", winAnsi, "\x95", u"\u2022"},
        {"UniName", winAnsi, "\x80", u"\u20AC"},
        {"DecimalCName", winAnsi, "\x81", u"\u00E9"},
        {"ZeroCNameGivesTheCode", winAnsi, "\x82", u"\u0082"},
        {"BeyondBmpAsSurrogatePair", winAnsi, "\x83", u"\U0001F600"},
        {"NotdefGivesNothing", winAnsi, "\x84", u""},
        {"SymbolFaceUsesPrivateUse", symbol, "a", u"\uF061"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextOf(c.font, c.code), c.expected);
    }
}

// The two fonts agree in face name and base encoding and differ in their Differences alone, so
// text kept under anything less than the font itself would leak from one to the other.
TEST(FontUnicodeTest, EachFontKeepsItsOwnTextForACode) {
    const auto euroFont = SimpleFont(kEncodingWinAnsi, GlyphNameTableId::WinAnsi, u"Arial");
    const auto alphaFont = SimpleFont(kEncodingWinAnsi, GlyphNameTableId::WinAnsi, u"Arial");
    euroFont->differenceNames['A'] = "Euro";
    alphaFont->differenceNames['A'] = "alpha";
    alphaFont->differenceNames['B'] = ".notdef";
    // The first round looks the names up; the later ones can be answered from kept text and must
    // give the same.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(TextOf(*euroFont, "A"), u"\u20AC");
        EXPECT_EQ(TextOf(*alphaFont, "A"), u"\u03B1");
        EXPECT_EQ(TextOf(*euroFont, "B"), u"B");
        EXPECT_EQ(TextOf(*alphaFont, "B"), u"");
    }
    // The text is not empty beforehand, which shows that false here comes from .notdef itself and
    // that the caller's text is left as it was.
    std::u16string text = u"x";
    std::size_t length = 1;
    EXPECT_FALSE(GetUnicode(*alphaFont, Bytes("B"), length, false, text))
        << "a known .notdef still answers false";
    EXPECT_EQ(text, u"x");
    // The earlier text is a control value: cleaning covers the whole string after the append, so
    // U+0001 goes and the euro sign remains.
    text = u"\u0001";
    EXPECT_TRUE(GetUnicode(*euroFont, Bytes("A"), length, false, text));
    EXPECT_EQ(text, u"\u20AC") << "the text before is cleaned with the kept text";
}

// ShownUnicode serves clean glyph-name text from the record's cache: for every code it must
// give what GetUnicode gives from empty text, the first time, once cached, and after the
// glyph lookup forgets a code whose name it has learned.
TEST(FontUnicodeTest, ShownUnicodeGivesWhatGetUnicodeGives) {
    const auto named = SimpleFont(kEncodingWinAnsi, GlyphNameTableId::WinAnsi, u"Arial");
    // These names lead to text that is not plain: a control value, a tab, no text at all, and an
    // "A" followed by U+0001, where cleaning must drop one unit and keep the other.
    named->differenceNames[0x41] = "C0002";
    named->differenceNames[0x42] = "uni0009";
    named->differenceNames[0x43] = ".notdef";
    named->differenceNames[0x44] = "uni00410001";
    // The same name C0002 must give different text here, because a Wingdings face keeps its
    // control values.
    const auto wingdings = SimpleFont(kEncodingWinAnsi, GlyphNameTableId::WinAnsi, u"Wingdings");
    wingdings->differenceNames[0x41] = "C0002";
    const auto mapped = SimpleFont(kEncodingWinAnsi, GlyphNameTableId::WinAnsi, u"Arial");
    mapped->toUnicode = std::make_unique<CMaps::ToUnicodeCMap>();
    ASSERT_TRUE(
        mapped->toUnicode->Parse(Bytes("1 begincodespacerange <00> <FF> endcodespacerange\n"
                                       "2 beginbfchar <41> <0066006C> <42> <0009> endbfchar"),
                                 S_PDF_Limits{}));
    // Identity-H reads two bytes as one CID, so this font covers a code length other than 1.
    S_FixedPosSize_Font cidFont;
    cidFont.kind = FontKind::Type0;
    cidFont.encodingCMap = CMaps::EncodingCMap::Builtin("Identity-H");
    S_FixedPosSize_Font noKind;
    const struct {
        const char* name;
        const S_FixedPosSize_Font& font;
    } fonts[] = {{"Named", *named},
                 {"Wingdings", *wingdings},
                 {"ToUnicode", *mapped},
                 {"Type0", cidFont},
                 {"NoKind", noKind}};
    const auto compareAll = [&] {
        // Starts with text in it and is shared by all the calls below, so a result that failed to
        // clear it first would differ from the expected text.
        std::u16string scratch = u"left over";
        for (const auto& f : fonts) {
            for (const bool showInvalid : {false, true}) {
                for (int code = 0; code < 256; ++code) {
                    SCOPED_TRACE(testing::Message()
                                 << f.name << " code " << code << " show " << showInvalid);
                    // The second byte completes a code for the Type0 font: code 0 gives the bytes
                    // 00 41, CID 0x41.
                    const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>(code), 0x41};
                    std::u16string expected;
                    std::size_t expectedLength = 0;
                    (void)GetUnicode(f.font, bytes, expectedLength, showInvalid, expected);
                    // The length is both input and output, so the second call gets its own zero;
                    // passing on the settled one would hide a difference in how the two functions
                    // find it.
                    std::size_t length = 0;
                    EXPECT_EQ(ShownUnicode(f.font, bytes, length, showInvalid, scratch), expected);
                    EXPECT_EQ(length, expectedLength);
                }
            }
        }
    };
    // The first pass meets records without kept text, the second meets what the first one left
    // behind.
    compareAll();
    compareAll();
    named->differenceNames[0x45] = "C0003";
    // Forget must follow the change of name: the passes above have already asked for 0x45 under
    // its old name, and text kept from then could still be given.
    named->nameUnicode.Forget(0x45);
    wingdings->differenceNames[0x45] = "Euro";
    wingdings->nameUnicode.Forget(0x45);
    compareAll();
    std::u16string scratch;
    std::size_t length = 0;
    // C0003 is U+0003, which turns into U+00A4 because invalid characters are shown.
    EXPECT_EQ(ShownUnicode(*named, Bytes("E"), length, true, scratch), u"\u00A4");
    EXPECT_EQ(ShownUnicode(*wingdings, Bytes("E"), length, false, scratch), u"\u20AC");
}

TEST(FontUnicodeTest, ToUnicodeFirstThenFallbacks) {
    const auto owned = SimpleFont(kEncodingWinAnsi, GlyphNameTableId::WinAnsi, u"Arial");
    S_FixedPosSize_Font& font = *owned;
    font.toUnicode = std::make_unique<CMaps::ToUnicodeCMap>();
    ASSERT_TRUE(font.toUnicode->Parse(
        Bytes("1 begincodespacerange <00> <FF> endcodespacerange\n"
              "3 beginbfchar <41> <0066006C> <42> <0009> <43> <0001> endbfchar"),
        S_PDF_Limits{}));
    // The destination <0066006C> is two UTF-16 units, so one code gives two letters.
    EXPECT_EQ(TextOf(font, "A"), u"fl");
    EXPECT_EQ(TextOf(font, "B"), u"B") << "a tab is removed and the glyph name answers";
    // With invalid characters shown, U+0001 becomes U+00A4, so the map's text is not empty and the
    // glyph name "C" is not used, unlike the removed tab of "B".
    EXPECT_EQ(TextOf(font, "C", true), u"\u00A4");
    // Code 0x44 lies in the codespace but has no bfchar entry, so its glyph name answers.
    EXPECT_EQ(TextOf(font, "D"), u"D");
    font.faceName = u"Wingdings";
    EXPECT_EQ(TextOf(font, "C"), u"\u0001") << "Wingdings keeps control values";
}

TEST(FontUnicodeTest, Type0WithoutMapsGivesTheCid) {
    S_FixedPosSize_Font font;
    font.kind = FontKind::Type0;
    font.encodingCMap = CMaps::EncodingCMap::Builtin("Identity-H");
    std::u16string text;
    std::size_t length = 0;
    // The view needs its explicit size of 4, since the literal starts with a zero byte and would
    // otherwise end there. One call takes 00 41 as CID 0x41, text "A", and leaves 00 42 unread.
    ASSERT_TRUE(
        GetUnicode(font, Bytes(std::string_view("\x00\x41\x00\x42", 4)), length, false, text));
    EXPECT_EQ(text, u"A");
    EXPECT_EQ(length, 2u);
}

} // namespace
} // namespace Vantrel::QST
