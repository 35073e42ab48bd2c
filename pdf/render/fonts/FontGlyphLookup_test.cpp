#include "pdf/render/fonts/FontGlyphLookup.h"

#include "platform/fonts/ReadFontFile.h"

#include <array>
#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

const char* const kNimbusSansType1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

// A Type 1 record over the URW face with no glyph names yet: the test gives the names.
std::unique_ptr<S_FixedPosSize_Font>
Type1Record(const std::shared_ptr<S_FreeTypeLibrary>& library) {
    auto font = std::make_unique<S_FixedPosSize_Font>();
    font->kind = FontKind::Type1;
    font->fontData = Platform::Fonts::ReadFontFile(kNimbusSansType1, 1u << 24);
    font->face = OpenMemoryFace(library, font->fontData);
    return font;
}

std::uint32_t GlyphOf(S_FixedPosSize_Font& font, S_FreeTypeLibrary& library, std::uint8_t code) {
    const std::array<std::uint8_t, 1> bytes{code};
    const std::optional<S_GlyphRef> ref = FindGlyph(font, library, bytes, 1);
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
    first->differenceNames['A'] = "A";
    second->differenceNames['A'] = "Z";
    const std::uint32_t a = NamedGlyph(*first, "A");
    const std::uint32_t z = NamedGlyph(*second, "Z");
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
    EXPECT_EQ(GlyphOf(*font, *library, 'A'), expected);
}

} // namespace
} // namespace Vantrel::QST
