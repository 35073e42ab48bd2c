/*
 * Checks the installed-font table from both sources: a fixed face list, for word splitting,
 * filtering and the size bound, and a counting catalog, for when and how often the faces are read.
 * Face builds the input, and FullNames reduces a table to its names so that a catalog table can be
 * compared with one made from the same list.
 */
#include "pdf/render/fonts/C_PDF_FontEnum.h"

#include "platform/fonts/FontError.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Platform::Fonts::FaceFormat;
using Platform::Fonts::InstalledFace;

// familyName is copied first, since fullName is moved from on the next line.
InstalledFace Face(std::u16string fullName, FaceFormat format = FaceFormat::TrueType) {
    InstalledFace face;
    face.familyName = fullName;
    face.fullName = std::move(fullName);
    face.format = format;
    return face;
}

TEST(CPDFFontEnumTest, SplitsWordsKeepingSpacesThatStartAWord) {
    using Words = std::vector<std::u16string>;
    EXPECT_EQ(C_PDF_FontEnum::SplitWords(u"Book Antiqua"), (Words{u"Book", u"Antiqua"}));
    // The first space ends "A", the second meets an empty word and starts " B", and the last one
    // ends " B" without leaving an empty word behind.
    EXPECT_EQ(C_PDF_FontEnum::SplitWords(u"A  B "), (Words{u"A", u" B"}));
    std::u16string many;
    for (int i = 0; i < 40; ++i) {
        // Forty words go in, so the result has to stop at 32.
        many += u"w ";
    }
    EXPECT_EQ(C_PDF_FontEnum::SplitWords(many).size(), C_PDF_FontEnum::kMaxWords);
}

TEST(CPDFFontEnumTest, KeepsOutlineFacesOnceAndDisablesSymbolFaces) {
    // Five of the eight faces stay. The first only sets the Arial Unicode flag, the second
    // Liberation Sans is a duplicate, and "Nimbus Sans Regular" has the wrong format. Symbol
    // passes in spite of its format but is disabled like Wingdings 2, and the name of 100 units is
    // cut to 63.
    const std::vector<InstalledFace> faces = {
        Face(u"Arial Unicode MS", FaceFormat::Other),
        Face(u"Liberation Sans"),
        Face(u"Liberation Sans"),
        Face(u"NimbusSans-Regular", FaceFormat::OpenType),
        Face(u"Nimbus Sans Regular", FaceFormat::Other),
        Face(u"Symbol", FaceFormat::Other),
        Face(u"Wingdings 2"),
        Face(std::u16string(100, u'L')),
    };
    C_PDF_FontEnum table(faces);
    EXPECT_TRUE(table.HasArialUnicode());
    std::vector<std::u16string> names;
    for (const auto& entry : table.Entries()) {
        names.push_back(entry.fullName);
    }
    const std::u16string disabled(C_PDF_FontEnum::kDisabledFullName);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Liberation Sans", u"NimbusSans-Regular",
                                                  disabled, disabled, std::u16string(63, u'L')}));
    EXPECT_EQ(table.Entries()[2].words.front(), C_PDF_FontEnum::kDisabledWord);

    C_PDF_FontEnum::DisableFace(table, u"Liberation Sans");
    EXPECT_TRUE(table.Entries()[0].disabled);
    EXPECT_FALSE(table.Entries()[1].disabled);
}

TEST(CPDFFontEnumTest, HoldsAtMostTheProductsFaceCount) {
    std::vector<InstalledFace> faces;
    // The loop includes kMaxEntries itself, so it makes 10,001 faces, one too many. The number in
    // each name keeps them from being dropped as duplicates.
    for (std::size_t i = 0; i <= C_PDF_FontEnum::kMaxEntries; ++i) {
        const auto digits = std::to_string(i);
        faces.push_back(Face(u"Face " + std::u16string(digits.begin(), digits.end())));
    }
    EXPECT_EQ(C_PDF_FontEnum(faces).Entries().size(), C_PDF_FontEnum::kMaxEntries);
}

// A catalog that counts how often its face list is asked for and can fail the first time.
class CountingCatalog final : public Platform::Fonts::FontCatalog {
  public:
    CountingCatalog(std::vector<InstalledFace> faces, bool failFirst)
        : faces(std::move(faces)), failFirst(failFirst) {}
    std::vector<InstalledFace> Faces() const override {
        // Counted before the throw, so a failed read shows up in calls as well.
        ++calls;
        if (failFirst && calls == 1) {
            throw Platform::Fonts::FontError("no configuration yet");
        }
        return faces;
    }
    // The table needs only the face list; asking for font data would end the test with an
    // exception.
    Platform::Fonts::FaceData ReadFaceData(std::u16string_view) const override {
        throw Platform::Fonts::FontError("not here");
    }
    std::vector<std::uint8_t> ReadDingbatsFace() const override {
        throw Platform::Fonts::FontError("not here");
    }
    mutable int calls = 0;

  private:
    std::vector<InstalledFace> faces;
    bool failFirst;
};

std::vector<std::u16string> FullNames(const C_PDF_FontEnum& table) {
    std::vector<std::u16string> names;
    for (const auto& entry : table.Entries()) {
        names.push_back(entry.fullName);
    }
    return names;
}

// One face for each outcome: kept, kept and setting the flag, kept but disabled, and dropped.
// Liberation Sans comes first because a test below looks at the front entry.
const std::vector<InstalledFace> kSomeFaces = {
    Face(u"Liberation Sans"),
    Face(u"Arial Unicode MS"),
    Face(u"Wingdings"),
    Face(u"Type 1 Face", FaceFormat::Other),
};

TEST(CPDFFontEnumTest, CatalogIsReadOnFirstQuestionAndGivesTheSameTable) {
    const C_PDF_FontEnum listed(kSomeFaces);
    {
        SCOPED_TRACE("Entries first");
        CountingCatalog catalog(kSomeFaces, false);
        const C_PDF_FontEnum table(catalog);
        // Construction alone must not ask the catalog for anything.
        EXPECT_EQ(catalog.calls, 0);
        EXPECT_EQ(FullNames(table), FullNames(listed));
        EXPECT_EQ(table.HasArialUnicode(), listed.HasArialUnicode());
        // Two different questions were answered by a single read.
        EXPECT_EQ(catalog.calls, 1);
    }
    {
        SCOPED_TRACE("HasArialUnicode first");
        CountingCatalog catalog(kSomeFaces, false);
        const C_PDF_FontEnum table(catalog);
        EXPECT_TRUE(table.HasArialUnicode());
        EXPECT_EQ(FullNames(table), FullNames(listed));
        EXPECT_EQ(catalog.calls, 1);
    }
    {
        SCOPED_TRACE("DisableFace first");
        CountingCatalog catalog(kSomeFaces, false);
        C_PDF_FontEnum table(catalog);
        // Nothing has been asked yet, so DisableFace has to do the read itself before it can find
        // the entry.
        C_PDF_FontEnum::DisableFace(table, u"Liberation Sans");
        EXPECT_EQ(catalog.calls, 1);
        EXPECT_TRUE(table.Entries().front().disabled) << "the read must not undo the change";
        EXPECT_EQ(catalog.calls, 1);
    }
}

TEST(CPDFFontEnumTest, FailedCatalogReadIsTriedAgain) {
    CountingCatalog catalog(kSomeFaces, true);
    const C_PDF_FontEnum table(catalog);
    EXPECT_THROW((void)table.Entries(), Platform::Fonts::FontError);
    EXPECT_EQ(FullNames(table), FullNames(C_PDF_FontEnum(kSomeFaces)));
    // One failed call and one that succeeded; the failure left the catalog pointer in place for
    // the second.
    EXPECT_EQ(catalog.calls, 2);
}

} // namespace
} // namespace Vantrel::QST
