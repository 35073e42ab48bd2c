/*
 * Checks glyph lookup on real fonts installed under /usr/share/fonts, with records built by hand
 * so that each test decides which names a code starts with. The helpers go through FindGlyph and
 * GetUnicode, and the tests then look into the record for the answers and names the lookup left
 * there. Repeated calls matter: an early one fills or changes the record, and later ones show what
 * it remembers.
 */
#include "pdf/render/fonts/FontGlyphLookup.h"

#include "pdf/render/fonts/FontUnicode.h"
#include "platform/fonts/ReadFontFile.h"

#include <array>
#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

const char* const kNimbusSansType1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
const char* const kLiberationSans =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// A record of `kind` over a face file with no glyph names yet: the test gives the names.
std::unique_ptr<S_FixedPosSize_Font>
Record(const std::shared_ptr<S_FreeTypeLibrary>& library, FontKind kind, const char* file) {
    auto font = std::make_unique<S_FixedPosSize_Font>();
    font->kind = kind;
    // A FreeType memory face goes on reading from the buffer it was opened on, so the bytes go
    // into the record before the face is opened and stay there with it.
    font->fontData = std::make_shared<const Platform::Fonts::FontFileBytes>(
        Platform::Fonts::ReadFontFile(file, 1u << 24));
    font->face = OpenMemoryFace(library, font->fontData->Bytes());
    return font;
}

std::unique_ptr<S_FixedPosSize_Font>
Type1Record(const std::shared_ptr<S_FreeTypeLibrary>& library) {
    return Record(library, FontKind::Type1, kNimbusSansType1);
}

std::u16string TextOf(const S_FixedPosSize_Font& font, std::uint8_t code) {
    std::u16string text;
    std::size_t length = 1;
    (void)GetUnicode(font, std::array<std::uint8_t, 1>{code}, length, false, text);
    return text;
}

std::uint32_t GlyphOf(S_FixedPosSize_Font& font, S_FreeTypeLibrary& library, std::uint8_t code) {
    const std::array<std::uint8_t, 1> bytes{code};
    const std::optional<S_GlyphRef> ref = FindGlyph(font, library, bytes, 1);
    // EXPECT, not ASSERT: a fatal assertion cannot be used in a function that returns a value. A
    // missing answer then counts as glyph 0.
    EXPECT_TRUE(ref);
    return ref ? ref->glyph : 0;
}

std::uint32_t NamedGlyph(const S_FixedPosSize_Font& font, const char* name) {
    return FT_Get_Name_Index(font.Face(), const_cast<char*>(name));
}

class FindGlyphTest : public ::testing::Test {
  protected:
    std::shared_ptr<S_FreeTypeLibrary> library = std::make_shared<S_FreeTypeLibrary>();
};

TEST_F(FindGlyphTest, TwoFontsKeepTheirOwnGlyphForTheSameCode) {
    auto first = Type1Record(library);
    auto second = Type1Record(library);
    ASSERT_NE(first->Face(), nullptr);
    ASSERT_NE(second->Face(), nullptr);
    first->differenceNames['A'] = std::string("A");
    second->differenceNames['A'] = std::string("Z");
    const std::uint32_t a = NamedGlyph(*first, "A");
    const std::uint32_t z = NamedGlyph(*second, "Z");
    // If both names gave one glyph (0 for two absent names), the rounds below could not tell the
    // records apart.
    ASSERT_NE(a, z);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(GlyphOf(*first, *library, 'A'), a);
        EXPECT_EQ(GlyphOf(*second, *library, 'A'), z);
    }
    EXPECT_EQ(first->glyphIndices.FindSimple('A'), a);
    EXPECT_EQ(second->glyphIndices.FindSimple('A'), z);
}

TEST_F(FindGlyphTest, CodeWithoutNameLearnsItBeforeItIsKept) {
    auto font = Type1Record(library);
    ASSERT_NE(font->Face(), nullptr);
    const std::uint32_t expected = NamedGlyph(*font, "A");
    ASSERT_NE(expected, 0u);
    EXPECT_EQ(GlyphOf(*font, *library, 'A'), expected) << "found through the Unicode charmap";
    EXPECT_EQ(font->differenceNames['A'], "A") << "the face's own name is learnt";
    EXPECT_FALSE(font->glyphIndices.FindSimple('A')) << "the next lookup goes by the name";
    EXPECT_EQ(GlyphOf(*font, *library, 'A'), expected);
    EXPECT_EQ(font->glyphIndices.FindSimple('A'), expected);
    // The third call takes a third path: first the charmap, then the learnt name, now the index
    // kept in the record.
    EXPECT_EQ(GlyphOf(*font, *library, 'A'), expected);
}

TEST_F(FindGlyphTest, LearntNameChangesTheCodesText) {
    // A symbolic TrueType font without encoding learns the Mac Roman name of a code it draws.
    auto font = Record(library, FontKind::TrueType, kLiberationSans);
    ASSERT_NE(font->Face(), nullptr);
    font->symbolic = true;
    // 0xC4 is U+00C4 as a plain character value but florin in Mac Roman, so the two answers cannot
    // be confused. This call also caches the old text, so the last expectation holds only if
    // learning the name drops that entry.
    EXPECT_EQ(TextOf(*font, 0xC4), u"\u00C4") << "no name yet: the code itself";
    EXPECT_NE(GlyphOf(*font, *library, 0xC4), 0u);
    ASSERT_NE(font->baseNames[0xC4], nullptr);
    EXPECT_STREQ(font->baseNames[0xC4], "florin");
    EXPECT_EQ(TextOf(*font, 0xC4), u"\u0192") << "the learnt name answers from now on";
}

} // namespace
} // namespace Vantrel::QST
