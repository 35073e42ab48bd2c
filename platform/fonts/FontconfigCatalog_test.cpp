/*
 * Runs FontconfigCatalog against fonts installed on the machine and opens the returned bytes with
 * FreeType, so a wrong or partial file shows up. The fixture tests share one pinned configuration;
 * later ones write their own to a temporary folder or switch FONTCONFIG_FILE. The last tests check
 * the size limit, the failures and the choice between mapping and reading in ReadFontFile and
 * OpenFontFile. Paths under /usr/share/fonts must exist for the tests that name them.
 */
#include "platform/fonts/FontconfigCatalog.h"

#include "platform/fonts/FontError.h"
#include "platform/fonts/ReadFontFile.h"
#include "tests/fixtures/FontconfigFile.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>

namespace Vantrel::Platform::Fonts {
namespace {

struct LibraryDone {
    void operator()(FT_Library library) const noexcept { FT_Done_FreeType(library); }
};
struct FaceDone {
    void operator()(FT_Face face) const noexcept { FT_Done_Face(face); }
};

// Opens font bytes with FreeType, the reader the renderer uses, and gives the family name.
std::string FreeTypeFamily(std::span<const std::uint8_t> bytes) {
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) {
        return "<no library>";
    }
    // Declared before the face's owner, so it is destroyed after it: FT_Done_FreeType also frees
    // the library's open faces, and FT_Done_Face must not run on one of those.
    std::unique_ptr<FT_LibraryRec_, LibraryDone> library(raw);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library.get(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                           &face) != 0) {
        return "<not a font>";
    }
    std::unique_ptr<FT_FaceRec_, FaceDone> owned(face);
    // FreeType may leave the family name null, which a std::string cannot be built from. The name
    // is copied into the result before the face is released.
    return face->family_name ? face->family_name : "";
}

class FontconfigCatalogTest : public ::testing::Test {
  protected:
    // Built anew for each test. This constructor loads the configuration at once and marks the
    // list as taken, so no saved face list is consulted.
    FontconfigCatalog catalog{QST_PINNED_FONTS_CONF};
};

TEST_F(FontconfigCatalogTest, ListsPackagedFacesWithFormats) {
    // Faces() returns a copy, so the list is held here: the iterators from find and the end they
    // are compared with must belong to the same vector.
    const auto faces = catalog.Faces();
    auto find = [&](std::u16string_view fullName) {
        return std::find_if(faces.begin(), faces.end(),
                            [&](const InstalledFace& f) { return f.fullName == fullName; });
    };
    const auto serifBold = find(u"Liberation Serif Bold");
    ASSERT_NE(serifBold, faces.end());
    EXPECT_EQ(serifBold->familyName, u"Liberation Serif");
    EXPECT_EQ(serifBold->format, FaceFormat::TrueType);
    EXPECT_GE(serifBold->weight, 700);
    EXPECT_FALSE(serifBold->italic);

    const auto sansItalic = find(u"NimbusSans-Italic");
    ASSERT_NE(sansItalic, faces.end());
    EXPECT_EQ(sansItalic->format, FaceFormat::OpenType);
    EXPECT_TRUE(sansItalic->italic);
}

struct DataCase {
    const char* name;
    std::u16string_view faceName;
    const char* fileName;
    const char* family; // as FreeType reads it from the bytes
};

// "Arial Bold", unless it is itself an installed full name, splits into Arial and bold, and Arial
// becomes Liberation Sans. There the upright bold TrueType face scores 4 + 2 + 1 = 7 and the
// upright regular one 0 + 2 + 1 = 3, so the bold file is read. The last row is found by its full
// name before any splitting.
constexpr DataCase kDataCases[] = {
    {"TimesRegular", u"Times New Roman", "LiberationSerif-Regular.ttf", "Liberation Serif"},
    {"TimesBoldItalic", u"Times New Roman Bold Italic", "LiberationSerif-BoldItalic.ttf",
     "Liberation Serif"},
    {"ArialBold", u"Arial Bold", "LiberationSans-Bold.ttf", "Liberation Sans"},
    {"CourierItalic", u"Courier New Italic", "LiberationMono-Italic.ttf", "Liberation Mono"},
    {"ArialNarrow", u"Arial Narrow Bold", "NimbusSansNarrow-Bold.otf", "Nimbus Sans Narrow"},
    {"Symbol", u"Symbol", "StandardSymbolsPS.otf", "Standard Symbols PS"},
    {"ExactFullName", u"DejaVu Sans Mono Bold", "DejaVuSansMono-Bold.ttf", "DejaVu Sans Mono"},
};

TEST_F(FontconfigCatalogTest, ReadsWholeFileOfSelectedFace) {
    for (const auto& c : kDataCases) {
        SCOPED_TRACE(c.name);
        const auto data = catalog.ReadFaceData(c.faceName);
        EXPECT_EQ(data.face.file.filename(), c.fileName);
        EXPECT_EQ(data.bytes.Bytes().size(), std::filesystem::file_size(data.face.file));
        EXPECT_EQ(FreeTypeFamily(data.bytes.Bytes()), c.family);
    }
}

TEST_F(FontconfigCatalogTest, UnknownFaceStillGivesAnInstalledFont) {
    // The name has no substitute, so unless a face or family bears it, fontconfig picks the
    // closest match. Its choice depends on the configuration, so only a readable font is required.
    const auto data = catalog.ReadFaceData(u"Wingdings");
    EXPECT_NE(FreeTypeFamily(data.bytes.Bytes()), "<not a font>");
    EXPECT_THROW((void)catalog.ReadFaceData(u""), FontError);
}

TEST_F(FontconfigCatalogTest, DingbatsFaceLoadsWhole) {
    const auto bytes = catalog.ReadDingbatsFace();
    EXPECT_EQ(bytes.size(),
              std::filesystem::file_size("/usr/share/fonts/opentype/urw-base35/D050000L.otf"));
    EXPECT_EQ(FreeTypeFamily(bytes), "D050000L");
}

// Type 1 files are listed without being opened for a tag; their format stays Other.
TEST(FontconfigCatalogConfigTest, FacesOfEveryFormatAreClassified) {
    Testing::TempDir dir;
    const auto config = dir / "fonts.conf";
    Testing::WriteFontconfigFile(config, {"/usr/share/fonts/type1/urw-base35",
                                          "/usr/share/fonts/opentype/urw-base35",
                                          "/usr/share/fonts/truetype/liberation2"});
    const FontconfigCatalog catalog(config);
    // Counts faces per expected format, indexed by the enumerator's value. Without the counts the
    // loop would also pass on an empty list.
    int seen[3] = {};
    for (const auto& face : catalog.Faces()) {
        SCOPED_TRACE(face.file.string());
        const auto extension = face.file.extension();
        const FaceFormat expected = extension == ".ttf"   ? FaceFormat::TrueType
                                    : extension == ".otf" ? FaceFormat::OpenType
                                                          : FaceFormat::Other;
        EXPECT_EQ(face.format, expected);
        EXPECT_FALSE(face.inCollection);
        ++seen[static_cast<int>(expected)];
    }
    EXPECT_GT(seen[static_cast<int>(FaceFormat::TrueType)], 0);
    EXPECT_GT(seen[static_cast<int>(FaceFormat::OpenType)], 0);
    EXPECT_GT(seen[static_cast<int>(FaceFormat::Other)], 0);
}

std::vector<std::u16string> FullNames(const FontCatalog& catalog) {
    std::vector<std::u16string> names;
    for (const auto& face : catalog.Faces()) {
        // The catalog's order is kept, so comparing two of these lists also compares their
        // sorting.
        names.push_back(face.fullName);
    }
    return names;
}

// The default configuration is the one in force when the catalog is first used, and stays
// what it was afterwards.
TEST(FontconfigCatalogConfigTest, DefaultConfigurationIsLoadedOnFirstUse) {
    Testing::TempDir dir;
    const auto dejaVuOnly = dir / "fonts.conf";
    Testing::WriteFontconfigFile(dejaVuOnly, {"/usr/share/fonts/truetype/dejavu"});
    const Testing::ScopedEnv pinned("FONTCONFIG_FILE", std::string(QST_PINNED_FONTS_CONF));
    // Nothing is loaded here, so the variable can still change before the first call below, and
    // that later value is the one that counts.
    const FontconfigCatalog catalog;
    const auto expected = FullNames(FontconfigCatalog(dejaVuOnly));
    {
        const Testing::ScopedEnv later("FONTCONFIG_FILE", dejaVuOnly.string());
        EXPECT_EQ(FullNames(catalog), expected);
        EXPECT_EQ(FreeTypeFamily(catalog.ReadFaceData(u"DejaVu Sans").bytes.Bytes()),
                  "DejaVu Sans");
    }
    // The face list was taken inside the block, so a change of the variable no longer reaches this
    // catalog.
    EXPECT_EQ(FullNames(catalog), expected);
    EXPECT_NE(FullNames(FontconfigCatalog()), expected) << "a new catalog reads the pinned fonts";
}

TEST(FontconfigCatalogConfigTest, MissingConfigurationIsAnError) {
    Testing::TempDir dir;
    EXPECT_THROW(FontconfigCatalog(dir / "absent.conf"), FontError);
}

TEST(ReadFontFileTest, SizeLimitHoldsAtItsValue) {
    Testing::TempDir dir;
    const auto file = dir / "font.bin";
    // The temporary stream closes at the end of this statement, so all 100 bytes are in the file
    // before it is read.
    std::ofstream(file, std::ios::binary) << std::string(100, 'x');
    EXPECT_EQ(ReadFontFile(file, 100).size(), 100u);
    EXPECT_THROW((void)ReadFontFile(file, 99), FontError);
    std::ofstream(dir / "empty.bin", std::ios::binary).flush();
    EXPECT_THROW((void)ReadFontFile(dir / "empty.bin", 100), FontError);
    EXPECT_THROW((void)ReadFontFile(dir / "absent.bin", 100), FontError);
}

// Installed files only the superuser can change are mapped, any other file is read; either way
// the bytes and the limits are the same.
TEST(ReadFontFileTest, OpenFontFileMapsOnlyFilesNoUserCanRewrite) {
    const std::filesystem::path system =
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    const FontFileBytes installed = OpenFontFile(system, kMaxFontFileBytes);
    EXPECT_TRUE(installed.Mapped());
    const auto read = ReadFontFile(system, kMaxFontFileBytes);
    EXPECT_TRUE(std::ranges::equal(installed.Bytes(), read));

    Testing::TempDir dir;
    const auto file = dir / "font.bin";
    std::ofstream(file, std::ios::binary) << std::string(100, 'x');
    std::ofstream(dir / "empty.bin", std::ios::binary).flush();
    // The test's user owns the file. With 0644 only the owner may write, so it is mapped just when
    // the tests run as root. With 0664 or 0646 others may write too, so it is read even then.
    const struct {
        const char* name;
        std::filesystem::perms mode;
        bool mapped;
    } cases[] = {
        {"OwnerWritable", std::filesystem::perms(0644), ::geteuid() == 0},
        {"GroupWritable", std::filesystem::perms(0664), false},
        {"OthersWritable", std::filesystem::perms(0646), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::permissions(file, c.mode);
        // The empty file gets the same mode, so it must be refused whether the mode leads to
        // mapping or reading.
        std::filesystem::permissions(dir / "empty.bin", c.mode);
        const FontFileBytes bytes = OpenFontFile(file, 100);
        EXPECT_EQ(bytes.Mapped(), c.mapped);
        EXPECT_EQ(std::string(bytes.Bytes().begin(), bytes.Bytes().end()), std::string(100, 'x'));
        EXPECT_THROW((void)OpenFontFile(file, 99), FontError);
        EXPECT_THROW((void)OpenFontFile(dir / "empty.bin", 100), FontError);
    }
    EXPECT_THROW((void)OpenFontFile(dir / "absent.bin", 100), FontError);
    EXPECT_THROW((void)OpenFontFile(dir.Path(), 100), FontError);
}

} // namespace
} // namespace Vantrel::Platform::Fonts
