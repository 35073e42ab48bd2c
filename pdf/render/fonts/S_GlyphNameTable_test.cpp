/*
 * Checks the glyph-name lookups against known names and codes, then against the structure of the
 * generated tables, and last against a real font face. The layout test verifies what the name
 * lookup depends on, while the value-index test compares each answer with a plain walk over the
 * same pairs. Small hand-made tables cover repeated values, entries behind the end pair, an index
 * that was not built and a group cut short by its separator.
 */
#include "pdf/render/fonts/S_GlyphNameTable.h"

#include "pdf/render/fonts/GlyphNameTables.h"
#include "platform/fonts/FontconfigCatalog.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace Vantrel::QST {
namespace {

using Id = GlyphNameTableId;
// Stands for "not found" in the expected values; the lookup itself returns 0 then, so the test
// translates it.
constexpr std::uint16_t kAbsent = 0xFFFF;

const S_GlyphNameTable* Table(Id id) {
    return &GetGlyphNameTable(id);
}

struct NameCase {
    const char* name;
    Id table;
    std::string_view glyph;
    std::uint16_t value; // kAbsent: not found
};

constexpr NameCase kNameCases[] = {
    {"SpaceIsNotNbsp", Id::AdobeGlyphList, "space", 0x20},
    {"FirstOfTwoValuesWins", Id::AdobeGlyphList, "Delta", 0x2206},
    {"HyphenFirstValue", Id::AdobeGlyphList, "hyphen", 0x2D},
    {"CaseSensitive", Id::AdobeGlyphList, "Space", kAbsent},
    {"HighFirstByte", Id::AdobeGlyphList, "\xE9t", kAbsent},
    {"Empty", Id::AdobeGlyphList, "", kAbsent},
    {"WinAnsiEuro", Id::WinAnsi, "Euro", 128},
    {"WinAnsiNbsp", Id::WinAnsi, "nbspace", 160},
    {"WinAnsiSoftHyphen", Id::WinAnsi, "softhyphen", 173},
    {"MacRomanNoEuro", Id::MacRoman, "Euro", kAbsent},
    {"MacRomanNbsp", Id::MacRoman, "nbspace", 202},
    {"MacOsRomanEuro", Id::MacOsRoman, "Euro", 219},
    {"MacOsRomanNoCurrency", Id::MacOsRoman, "currency", kAbsent},
    {"MacOsRomanNoNbsp", Id::MacOsRoman, "nbspace", kAbsent},
    {"MacOsRomanPi", Id::MacOsRoman, "pi", 185},
    {"StandardFi", Id::Standard, "fi", 0xAE},
    {"MacExpertOneFitted", Id::MacExpert, "onefitted", 0x7C},
    {"SymbolAlpha", Id::SymbolCodes, "Alpha", 65},
    {"SymbolZeta", Id::SymbolCodes, "zeta", 122},
    {"SymbolPrivateUse", Id::SymbolToPrivateUse, "Alpha", 0xF041},
    {"DingbatFirst", Id::ZapfDingbatsCodes, "a1", 33},
    {"DingbatLast", Id::ZapfDingbatsCodes, "a206", 136},
    {"DingbatSpace", Id::ZapfDingbatsCodes, "space", 32},
    {"DingbatUnicode", Id::ZapfDingbatsToUnicode, "a1", 0x2701},
    {"DingbatBracketUnicode", Id::ZapfDingbatsToUnicode, "a89", 0x2768},
    {"ExtraScript", Id::ExtraNames, "0script", 0x2134},
    {"ExtraDoubleStruck", Id::ExtraNames, "Cbb", 0x2102},
    {"ExtraBar", Id::ExtraNames, "Dbar", 0x0110},
    {"ExtraArabic", Id::ExtraNames, "zainisolated", 0xFEAF},
    {"ExtraJoiner", Id::ExtraNames, "zerojoin", 0x200D},
    {"MathBase", Id::MathAlternates, "uni0028", 0x28},
    {"MathVariant", Id::MathAlternates, "uni0028.alt1", 0xE004},
    {"MathPieceFirst", Id::MathAlternates, "arrowvertexdbl", 0xE000},
    {"MathPiece", Id::MathAlternates, "vextendsingle", 0xE048},
    {"MathFraction", Id::MathAlternates, "fraction", 0x2044},
};

TEST(SGlyphNameTableTest, CodeForName) {
    for (const auto& c : kNameCases) {
        SCOPED_TRACE(c.name);
        // Starts as true so that an absent name passes only if the lookup clears the flag itself.
        bool found = true;
        const auto value = S_GlyphNameTable::CodeForName(c.glyph, Table(c.table), found);
        EXPECT_EQ(found, c.value != kAbsent);
        // A miss must also return 0, not just clear the flag.
        EXPECT_EQ(value, c.value == kAbsent ? 0 : c.value);
    }
    bool found = true;
    // A null table is a plain miss, even for a name that the real tables hold.
    EXPECT_EQ(S_GlyphNameTable::CodeForName("space", nullptr, found), 0);
    EXPECT_FALSE(found);
}

struct CodeCase {
    const char* name;
    Id table;
    std::uint16_t code;
    const char* glyph; // null: not found
};

constexpr CodeCase kCodeCases[] = {
    {"WinAnsiSpace", Id::WinAnsi, 32, "space"},
    {"WinAnsiBullet", Id::WinAnsi, 0x95, "bullet"},
    {"WinAnsiUnusedHasNoName", Id::WinAnsi, 0x81, nullptr},
    {"StandardDel", Id::Standard, 127, nullptr},
    {"MacRoman202", Id::MacRoman, 202, "nbspace"},
    {"AdobeFirstInOrder", Id::AdobeGlyphList, 0x20, "space"},
};

TEST(SGlyphNameTableTest, NameForCode) {
    for (const auto& c : kCodeCases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        const char* name = S_GlyphNameTable::NameForCode(Table(c.table), found, c.code);
        EXPECT_EQ(found, c.glyph != nullptr);
        // A null result is turned into an empty string first, because std::string must not be
        // built from a null pointer.
        EXPECT_EQ(name ? std::string(name) : "", c.glyph ? c.glyph : "");
    }
}

// Every generated table keeps the layout the lookups rely on: .notdef first, one group per
// first byte closed by a separator, the end pair last, and an index that finds each group.
TEST(SGlyphNameTableTest, GeneratedTablesKeepTheirLayout) {
    // Walks the ids by number from 0 up to MacOsRoman, so an id placed after that one would not be
    // covered here.
    for (int i = 0; i <= static_cast<int>(Id::MacOsRoman); ++i) {
        SCOPED_TRACE(i);
        const auto& table = *Table(static_cast<Id>(i));
        const auto& pairs = table.entries;
        // The smallest layout is .notdef, its separator and the end pair. The check must abort the
        // test, since front() and back() are undefined on an empty span.
        ASSERT_GE(pairs.size(), 3u);
        EXPECT_STREQ(pairs.front().name, ".notdef");
        EXPECT_EQ(pairs.back().name, nullptr);
        EXPECT_EQ(pairs.back().value, 0);
        std::set<unsigned char> closedGroups;
        // Leaves out the last pair, which was checked above. A null name before it must carry 1,
        // as a 0 there would end the table early and hide the pairs behind it.
        for (std::size_t k = 0; k + 1 < pairs.size(); ++k) {
            if (pairs[k].name == nullptr) {
                EXPECT_EQ(pairs[k].value, 1);
                continue;
            }
            const auto first = static_cast<unsigned char>(pairs[k].name[0]);
            const bool opensGroup = k == 0 || pairs[k - 1].name == nullptr;
            if (opensGroup) {
                // Inserting fails if the same first byte already opened a group. A second group
                // would be unreachable by name, because the index keeps only the first position
                // and the scan stops at the separator.
                EXPECT_TRUE(closedGroups.insert(first).second) << pairs[k].name;
                EXPECT_EQ(table.firstIndex[first], static_cast<std::int32_t>(k));
            } else {
                // Within a group, each name must share its first byte with the one before it, so a
                // stray name cannot hide in a foreign group.
                EXPECT_EQ(first, static_cast<unsigned char>(pairs[k - 1].name[0]));
            }
            bool found = false;
            (void)S_GlyphNameTable::CodeForName(pairs[k].name, &table, found);
            // Only the flag is checked, because a repeated name returns the value of its first
            // pair, which may differ from the value of this one.
            EXPECT_TRUE(found) << pairs[k].name;
        }
        // No name may be empty. This also shows that the index was built, as an unbuilt one holds
        // 0 here and not -1.
        EXPECT_EQ(table.firstIndex[0], -1);
        bool found = false;
        // The value of .notdef is 0, the same number a miss returns, so only the flag tells the
        // two apart.
        EXPECT_EQ(S_GlyphNameTable::CodeForName(".notdef", &table, found), 0);
        EXPECT_TRUE(found);
    }
}

// The value index answers every code as the walk in table order does: the first named pair
// with that value, separators and everything past the end pair left out.
TEST(SGlyphNameTableTest, NameForCodeFindsTheFirstPairInTableOrder) {
    for (int i = 0; i <= static_cast<int>(Id::MacOsRoman); ++i) {
        SCOPED_TRACE(i);
        const auto& table = *Table(static_cast<Id>(i));
        // Tries each code up to 511, which crosses the border at 256 between index and walk, then
        // every 97th (512, 609, 706). The counter is 32 bits wide because a 16-bit one would wrap
        // before reaching 0x10000.
        for (std::uint32_t code = 0; code < 0x10000; code += code < 512 ? 1 : 97) {
            const char* expected = nullptr;
            for (const auto& pair : table.entries) {
                if (pair.name == nullptr && pair.value == 0) {
                    break;
                }
                if (pair.name != nullptr && pair.value == code) {
                    expected = pair.name;
                    break;
                }
            }
            // Starts as the opposite of the expected flag, so the lookup must write it in both
            // outcomes.
            bool found = expected == nullptr;
            const char* name =
                S_GlyphNameTable::NameForCode(&table, found, static_cast<std::uint16_t>(code));
            // Compares pointers, not characters: the result must come from the very pair that the
            // walk chose, or from one sharing its string.
            EXPECT_EQ(name, expected) << code;
            EXPECT_EQ(found, expected != nullptr) << code;
        }
    }
}

TEST(SGlyphNameTableTest, NameForCodeOfDamagedTables) {
    // Values repeat (the first wins), a pair past the end pair is never found, an empty name
    // is still a name, and a table whose index was never built finds nothing.
    constexpr S_GlyphNamePair kPairs[] = {
        {".notdef", 0}, {nullptr, 1}, {"", 4},      {"a", 7}, {"b", 7},
        {nullptr, 1},   {"c", 300},   {nullptr, 0}, {"d", 8},
    };
    S_GlyphNameTable table;
    S_GlyphNameTable::Init(table, kPairs);
    bool found = false;
    // Value 7 stands at positions 3 and 4, and the index keeps 3.
    EXPECT_STREQ(S_GlyphNameTable::NameForCode(&table, found, 7), "a");
    EXPECT_STREQ(S_GlyphNameTable::NameForCode(&table, found, 4), "");
    EXPECT_TRUE(found);
    // 300 is beyond the value index, so this goes through the walk, which reaches position 6
    // before the end pair at 7.
    EXPECT_STREQ(S_GlyphNameTable::NameForCode(&table, found, 300), "c");
    EXPECT_EQ(S_GlyphNameTable::NameForCode(&table, found, 8), nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(S_GlyphNameTable::NameForCode(&table, found, 1), nullptr) << "separators";
    // Its span is empty and its index slots are 0, so position 0 already fails the bounds check.
    const S_GlyphNameTable unbuilt;
    EXPECT_EQ(S_GlyphNameTable::NameForCode(&unbuilt, found, 0), nullptr);
    EXPECT_FALSE(found);
}

TEST(SGlyphNameTableTest, LookupStopsAtTheGroupSeparator) {
    // A damaged table whose "b" name sits past the "a" group's separator must not be found
    // through the "a" group, and a table without an end pair is read to its span's end only.
    constexpr S_GlyphNamePair kPairs[] = {
        {".notdef", 0}, {nullptr, 1}, {"a", 7}, {nullptr, 1}, {"ab", 9},
    };
    S_GlyphNameTable table;
    S_GlyphNameTable::Init(table, kPairs);
    bool found = false;
    // The index sends both names to position 2. "a" matches there, while "ab" moves on to the
    // separator at position 3 and stops.
    EXPECT_EQ(S_GlyphNameTable::CodeForName("a", &table, found), 7);
    (void)S_GlyphNameTable::CodeForName("ab", &table, found);
    EXPECT_FALSE(found);
    // The value index ignores groups, so the pair that the name lookup cannot reach is still found
    // by its value.
    EXPECT_STREQ(S_GlyphNameTable::NameForCode(&table, found, 9), "ab");
    EXPECT_EQ(S_GlyphNameTable::NameForCode(&table, found, 5), nullptr);
}

struct LibraryDone {
    void operator()(FT_Library library) const noexcept { FT_Done_FreeType(library); }
};
struct FaceDone {
    void operator()(FT_Face face) const noexcept { FT_Done_Face(face); }
};

// The dingbat face's Unicode charmap must find, for every name, the glyph of that name at the
// value the table gives; otherwise dingbats would draw as the wrong symbols.
TEST(SGlyphNameTableTest, DingbatMacCodesMatchTheDingbatFace) {
    const Platform::Fonts::FontconfigCatalog catalog(QST_PINNED_FONTS_CONF);
    const auto bytes = catalog.ReadDingbatsFace();
    // The library's owner is declared before the face's and so destroyed after it.
    // FT_Done_FreeType also discards the faces still open, so in the reverse order FT_Done_Face
    // would act on a freed face.
    FT_Library rawLibrary = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&rawLibrary), 0);
    std::unique_ptr<FT_LibraryRec_, LibraryDone> library(rawLibrary);
    FT_Face rawFace = nullptr;
    // FreeType reads from this memory without copying it, so the bytes must outlive the face.
    ASSERT_EQ(FT_New_Memory_Face(library.get(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                                 &rawFace),
              0);
    std::unique_ptr<FT_FaceRec_, FaceDone> face(rawFace);
    ASSERT_EQ(FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE), 0);
    for (const auto& pair : Table(Id::ZapfDingbatsMacCodes)->entries) {
        // Skips separators, the end pair and .notdef, none of which names a symbol to look for.
        if (pair.name == nullptr || std::string_view(pair.name) == ".notdef") {
            continue;
        }
        SCOPED_TRACE(pair.name);
        const auto glyph = FT_Get_Char_Index(face.get(), pair.value);
        // Glyph index 0 is FreeType's answer for a character that the charmap lacks.
        ASSERT_NE(glyph, 0u);
        char name[64] = {};
        ASSERT_EQ(FT_Get_Glyph_Name(face.get(), glyph, name, sizeof name), 0);
        EXPECT_STREQ(name, pair.name);
    }
}

} // namespace
} // namespace Vantrel::QST
