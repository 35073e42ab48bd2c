/*
 * Builds small PDF documents in memory and checks the font records the manager makes from them:
 * the face chosen, glyph lookup, widths, text and which records are shared. A test first reserves
 * object 1, adds its font objects, then calls Open, which creates the document and the manager;
 * only after that can Load or GetFont ask for a record. Indirect fonts go through Load and are
 * keyed by object number, while inline dictionaries come from DirectFont and are keyed by a place
 * string. Glyph tests set a size on the record before rendering.
 */
#include "pdf/render/fonts/C_PDF_Global_Resource_Font.h"

#include "pdf/reader/testing/TestPdfDocument.h"
#include "pdf/render/fonts/FontGlyphs.h"
#include "pdf/render/fonts/FontUnicode.h"
#include "platform/fonts/FontconfigCatalog.h"
#include "platform/fonts/ReadFontFile.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Testing::PdfBuilder;
using Testing::TestPdfDocument;

// The tests that embed a font program read it from an absolute path, so the machine running them
// needs these files installed there.
const char* const kLiberationSans =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* const kNimbusSansType1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

// The bytes go into a string because AddStream is given its data as one; the iterator pair keeps
// zero bytes, which a C string would end at.
std::string FileText(const char* path) {
    const std::vector<std::uint8_t> bytes = Platform::Fonts::ReadFontFile(path, 1u << 24);
    return {bytes.begin(), bytes.end()};
}

// The same TrueType file with its cmap and post tables renamed: without glyph names FreeType
// cannot synthesise a Unicode charmap either, so the face has none.
std::string WithoutCmap(std::string ttf) {
    // The table count is a big-endian 16-bit number at offset 4. The casts matter where char is
    // signed: a byte of 0x80 or more would otherwise extend its sign into the result.
    const std::size_t tables =
        (static_cast<unsigned char>(ttf[4]) << 8) | static_cast<unsigned char>(ttf[5]);
    for (std::size_t i = 0; i < tables; ++i) {
        // The table directory starts after the 12-byte header with 16 bytes per record, the tag
        // first, so record 2 begins at 12 + 32 = 44.
        const std::size_t record = 12 + 16 * i;
        if (ttf.compare(record, 4, "cmap") == 0 || ttf.compare(record, 4, "post") == 0) {
            // Changing the first letter is enough to hide a table: the tags become "xmap" and
            // "xost", while offsets, lengths and the rest of the file stay as they were.
            ttf[record] = 'x';
        }
    }
    return ttf;
}

class CPDFGlobalResourceFontTest : public ::testing::Test {
  protected:
    // The installed-font table is filled from the catalog's faces, so the catalog has to be
    // declared, and thus constructed, before it.
    CPDFGlobalResourceFontTest() : catalog(QST_PINNED_FONTS_CONF), installed(catalog.Faces()) {}

    // Object 1 is the catalog; font objects are added by the test and loaded by number.
    void Open() {
        // Replaces the "null" that AddCatalogSlot put in slot 1. Font objects are added before
        // this call, since the document is made from the builder here.
        builder.SetObject(1, "<< /Type /Catalog >>");
        document = std::make_unique<TestPdfDocument>(builder);
        manager = std::make_unique<C_PDF_Global_Resource_Font>(
            document->Resolver(), document->Limits(), catalog, installed);
    }

    // Stands in for a resource entry of the form "N 0 R": the value is an unresolved reference,
    // and the key carries the same object number with generation 0 and an empty place. Open must
    // have run, or there is no manager to ask.
    S_FixedPosSize_Font* Load(int objectNumber) {
        const std::string text = std::to_string(objectNumber) + " 0 R";
        // Kept in the fixture so the value outlives the call; the next Load replaces it, so a test
        // must not hold on to it.
        reference = std::make_unique<S_PDF_Object>(PdfType::Reference, text);
        reference->objectNumber = objectNumber;
        reference->generation = 0;
        return manager->GetFont(nullptr, S_PDF_ResourceKey{objectNumber, 0, {}}, reference.get());
    }

    // Looks for a part of a warning rather than the whole text, so a test depends only on the
    // words it names.
    bool Warned(std::string_view part) const {
        const auto& texts = document->Warnings();
        return std::any_of(texts.begin(), texts.end(), [part](const std::string& text) {
            return text.find(part) != std::string::npos;
        });
    }

    // The order of these members is also an order of lifetime. The manager borrows the document's
    // resolver and limits, the catalog and the installed table, and being declared after them it
    // is destroyed first.
    Platform::Fonts::FontconfigCatalog catalog;
    C_PDF_FontEnum installed;
    PdfBuilder builder;
    std::unique_ptr<TestPdfDocument> document;
    std::unique_ptr<C_PDF_Global_Resource_Font> manager;
    std::unique_ptr<S_PDF_Object> reference;

    // Has to be the first object added, so that it takes number 1. The next two are then 2 and 3,
    // which is why the tests can write "/FontDescriptor 3 0 R" for a descriptor added right after
    // its font program.
    int AddCatalogSlot() { return builder.AddObject("null"); }
};

// The dictionary gives a width for code 65 ('A') only, so 'B' shows what happens to a code without
// one: its width reads -1 until the glyph is rendered and the face supplies 667. The width for 'A'
// comes back as 667 / 1000 = 0.667.
TEST_F(CPDFGlobalResourceFontTest, EmbeddedTrueTypeDrawsWithWidthsFromTheFace) {
    AddCatalogSlot();
    const int program = builder.AddStream("", FileText(kLiberationSans));
    builder.AddObject("<< /Type /FontDescriptor /FontName /AAAAAA+LiberationSans /Flags 32 "
                      "/FontFile2 " +
                      std::to_string(program) + " 0 R >>");
    const int fontObject = builder.AddObject(
        "<< /Type /Font /Subtype /TrueType /BaseFont /AAAAAA+LiberationSans /FirstChar 65 "
        "/Widths [667] /Encoding /WinAnsiEncoding /FontDescriptor 3 0 R >>");
    Open();
    S_FixedPosSize_Font* font = Load(fontObject);
    ASSERT_EQ(font, Load(fontObject)) << "one record per font object";
    EXPECT_EQ(font->kind, FontKind::TrueType);
    EXPECT_TRUE(font->Embedded());
    ASSERT_NE(font->Face(), nullptr);
    EXPECT_FALSE(font->noCharmap);
    EXPECT_EQ(font->Face()->charmap->platform_id, 3);

    SetFontSize(12.0, 0xFF000000, *font, 150);
    const std::array<std::uint8_t, 1> b{'B'};
    // Must be read before the first RenderGlyph, because rendering fills in the missing width.
    EXPECT_EQ(GetWidth(*font, false, 'B'), -1.0);
    const S_GlyphBitmap* glyph = RenderGlyph(manager->FreeType(), *font, b, 1, 0);
    ASSERT_NE(glyph, nullptr);
    EXPECT_GT(glyph->width, 0);
    EXPECT_NEAR(GetWidth(*font, false, 'B'), 667.0, 1.0) << "filled from the face's advance";
    EXPECT_DOUBLE_EQ(GetGlyphWidth(1, std::array<std::uint8_t, 1>{'A'}, *font), 0.667);

    // Alternating colours reuse the cached coverage; a new size renders anew.
    SetFontSize(12.0, 0xFFFF0000, *font, 150);
    // Compares pointers, not contents: the same bitmap has to come back although the colour
    // changed from black to red.
    EXPECT_EQ(RenderGlyph(manager->FreeType(), *font, b, 1, 0), glyph);
    SetFontSize(24.0, 0xFF000000, *font, 150);
    const S_GlyphBitmap* larger = RenderGlyph(manager->FreeType(), *font, b, 1, 0);
    ASSERT_NE(larger, nullptr);
    EXPECT_GT(larger->rows, glyph->rows);
    // Three renderings leave two entries, one for each size. The check above still reads the first
    // bitmap, so adding the second must not move or free it.
    EXPECT_EQ(font->glyphCache.Size(), 2u);
}

TEST_F(CPDFGlobalResourceFontTest, EmbeddedType1FindsGlyphsByName) {
    AddCatalogSlot();
    // All three section lengths are declared as 0, so the face has to load without useful values
    // there.
    const int program =
        builder.AddStream("/Length1 0 /Length2 0 /Length3 0", FileText(kNimbusSansType1));
    builder.AddObject("<< /Type /FontDescriptor /FontName /NimbusSans-Regular /Flags 32 "
                      "/FontFile " +
                      std::to_string(program) + " 0 R >>");
    // A number in Differences sets the code for the name after it, and further names take the
    // following codes: 65 becomes Euro and 66 becomes .notdef.
    const int fontObject = builder.AddObject(
        "<< /Type /Font /Subtype /Type1 /BaseFont /NimbusSans-Regular "
        "/Encoding << /Differences [65 /Euro /.notdef] >> /FontDescriptor 3 0 R >>");
    Open();
    S_FixedPosSize_Font* font = Load(fontObject);
    ASSERT_NE(font->Face(), nullptr);
    EXPECT_TRUE(font->faceLoaded);
    SetFontSize(10.0, 0xFF000000, *font, 72);
    const std::optional<S_GlyphRef> euro =
        FindGlyph(font->FaceOwner(), manager->FreeType(), std::array<std::uint8_t, 1>{65}, 1);
    ASSERT_TRUE(euro);
    // Asking the face for the name's index gives the expected glyph without fixing a number that
    // belongs to one release of the font file.
    EXPECT_EQ(euro->glyph, FT_Get_Name_Index(font->Face(), const_cast<char*>("Euro")));
    EXPECT_EQ(RenderGlyph(manager->FreeType(), *font, std::array<std::uint8_t, 1>{66}, 1, 0),
              nullptr)
        << ".notdef draws nothing";
}

// With neither a charmap nor glyph names to go by, the character code itself is used as the glyph
// index, so code 40 must give glyph 40. The missing charmap is also reported as a warning.
TEST_F(CPDFGlobalResourceFontTest, TrueTypeWithoutCharmapFallsBackToCodes) {
    AddCatalogSlot();
    const int program = builder.AddStream("", WithoutCmap(FileText(kLiberationSans)));
    builder.AddObject("<< /Type /FontDescriptor /FontName /Broken /Flags 4 "
                      "/FontFile2 " +
                      std::to_string(program) + " 0 R >>");
    const int fontObject = builder.AddObject(
        "<< /Type /Font /Subtype /TrueType /BaseFont /Broken /FontDescriptor 3 0 R >>");
    Open();
    S_FixedPosSize_Font* font = Load(fontObject);
    ASSERT_NE(font->Face(), nullptr);
    EXPECT_TRUE(font->noCharmap);
    EXPECT_TRUE(Warned("no charmap"));
    const std::optional<S_GlyphRef> ref =
        FindGlyph(*font, manager->FreeType(), std::array<std::uint8_t, 1>{40}, 1);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->glyph, 40u) << "glyph index = code";
}

TEST_F(CPDFGlobalResourceFontTest, DamagedFontsGetSubstitutesAndNeverStop) {
    AddCatalogSlot();
    const int garbage = builder.AddStream("", "this is no font program at all");
    builder.AddObject("<< /Type /FontDescriptor /FontName /Junk /Flags 32 /FontFile2 " +
                      std::to_string(garbage) + " 0 R >>");
    const int badProgram = builder.AddObject(
        "<< /Type /Font /Subtype /TrueType /BaseFont /Arial,Bold /FontDescriptor 3 0 R >>");
    const int notADictionary = builder.AddObject("(a string)");
    const int unknownKind = builder.AddObject("<< /Type /Font /Subtype /Type9 /BaseFont /X >>");
    Open();

    S_FixedPosSize_Font* substituted = Load(badProgram);
    // Embedded() stays true even though the program could not be used and the face is an installed
    // one, so it does not tell where the face came from.
    EXPECT_TRUE(substituted->Embedded());
    ASSERT_NE(substituted->Face(), nullptr) << "an installed face stands in";
    EXPECT_TRUE(Warned("cannot be opened"));

    S_FixedPosSize_Font* standIn = Load(notADictionary);
    EXPECT_TRUE(standIn->substituted);
    EXPECT_EQ(standIn->baseFont, "Helvetica");
    EXPECT_NE(standIn->Face(), nullptr);

    S_FixedPosSize_Font* none = Load(unknownKind);
    EXPECT_EQ(none->kind, FontKind::None);
    std::u16string text;
    std::size_t length = 1;
    // A record of kind None gives no text and a width of 0, so callers need no separate check
    // before asking.
    EXPECT_FALSE(GetUnicode(*none, std::array<std::uint8_t, 1>{'A'}, length, false, text));
    EXPECT_EQ(GetGlyphWidth(1, std::array<std::uint8_t, 1>{'A'}, *none), 0.0);
}

// Follows a two-byte code through Identity-H to a CID, then separately to a glyph through
// CIDToGIDMap and to a width through W or DW.
TEST_F(CPDFGlobalResourceFontTest, Type0WithCidToGidMapAndWidths) {
    AddCatalogSlot();
    const int program = builder.AddStream("", FileText(kLiberationSans));
    builder.AddObject(
        "<< /Type /FontDescriptor /FontName /Sub+LiberationSans /Flags 4 /FontFile2 " +
        std::to_string(program) + " 0 R >>");
    // The explicit length 8 is needed because the literal starts with a zero byte. The map holds
    // two bytes per CID, big-endian, so these are glyphs 0, 0, 0 and 5 for CIDs 0 to 3.
    const int map = builder.AddStream("", std::string("\0\0\0\0\0\0\0\x05", 8));
    const int cidFont = builder.AddObject(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sub+LiberationSans "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
        "/FontDescriptor 3 0 R /DW 500 /W [3 [720]] /CIDToGIDMap " +
        std::to_string(map) + " 0 R >>");
    const int fontObject = builder.AddObject(
        "<< /Type /Font /Subtype /Type0 /BaseFont /Sub+LiberationSans /Encoding /Identity-H "
        "/DescendantFonts [" +
        std::to_string(cidFont) + " 0 R] >>");
    Open();
    S_FixedPosSize_Font* font = Load(fontObject);
    ASSERT_EQ(font->kind, FontKind::Type0);
    ASSERT_NE(font->Face(), nullptr);
    struct Case {
        const char* name;
        std::array<std::uint8_t, 2> code;
        std::uint32_t glyph;
        double width;
    };
    // Code 00 03 is CID 3: glyph 5 from the map and 720 / 1000 from W. Code 01 00 is CID 256,
    // beyond the four mapped CIDs, so it keeps its own number as glyph and takes DW, 500 / 1000.
    const Case cases[] = {
        {"MappedCid", {0x00, 0x03}, 5, 0.72},
        {"CidPastTheMap", {0x01, 0x00}, 0x100, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<S_GlyphRef> ref = FindGlyph(*font, manager->FreeType(), c.code, 2);
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->glyph, c.glyph);
        EXPECT_DOUBLE_EQ(GetGlyphWidth(2, c.code, *font), c.width);
    }
    std::u16string text;
    // Zero leaves the length of the code open; both bytes must be taken as one code, 0x0041, to
    // give a single "A".
    std::size_t length = 0;
    ASSERT_TRUE(GetUnicode(*font, std::array<std::uint8_t, 2>{0x00, 0x41}, length, false, text));
    EXPECT_EQ(text, u"A") << "Adobe-Identity-UCS2 maps the CID";
}

// A direct font dictionary: the given Subtype and BaseFont names, then `extra` (name key, name
// value) pairs.
std::unique_ptr<S_PDF_Object>
DirectFont(std::string_view baseFont,
           std::initializer_list<std::pair<std::string_view, std::string_view>> extra = {},
           std::string_view subtype = "Type1") {
    // Built in memory rather than through the builder, so the dictionary has no object number and
    // the caller files it under a place. Names are given without their slash.
    auto font = std::make_unique<S_PDF_Object>();
    font->type = PdfType::Dictionary;
    const auto add = [&font](std::string_view key, std::string_view value) {
        font->AppendEntry(std::make_unique<S_PDF_Object>(PdfType::Name, key),
                          std::make_unique<S_PDF_Object>(PdfType::Name, value));
    };
    add("Subtype", subtype);
    add("BaseFont", baseFont);
    for (const auto& [key, value] : extra) {
        add(key, value);
    }
    return font;
}

TEST_F(CPDFGlobalResourceFontTest, StandardFontsMapToInstalledFacesAndDirectDictionariesStayApart) {
    AddCatalogSlot();
    Open();
    // Two different inline dictionaries that map to the same installed face.
    const std::unique_ptr<S_PDF_Object> first = DirectFont("Helvetica-Oblique");
    const std::unique_ptr<S_PDF_Object> second =
        DirectFont("Helvetica-Oblique", {{"Encoding", "WinAnsiEncoding"}});
    S_FixedPosSize_Font* a =
        manager->GetFont(nullptr, S_PDF_ResourceKey{-1, -1, "P3.0/Font/F1"}, first.get());
    S_FixedPosSize_Font* b =
        manager->GetFont(nullptr, S_PDF_ResourceKey{-1, -1, "P4.0/Font/F1"}, second.get());
    EXPECT_NE(a, b);
    // Checked first because two null pointers would also pass the comparison that follows.
    ASSERT_NE(a->fontData, nullptr);
    EXPECT_EQ(a->fontData, b->fontData) << "the substitute's file is read and held once";
    // A FreeType face carries its current size and selected charmap, so two records on one face
    // would disturb each other; only the bytes beneath are shared.
    EXPECT_NE(a->face.Get(), b->face.Get()) << "each record has a face of its own";
    EXPECT_TRUE(a->mapped);
    EXPECT_EQ(a->faceName.substr(0, 5), u"Arial");
    ASSERT_NE(a->Face(), nullptr);
    EXPECT_EQ(a->encodingKind, kEncodingStandard);
    EXPECT_EQ(b->encodingKind, kEncodingWinAnsi);
    EXPECT_TRUE(a->faceLoaded);
}

// What a record gives the drawing and the text: equal for a shared record and one built alone.
void ExpectSameFont(const S_FixedPosSize_Font& a, const S_FixedPosSize_Font& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.baseFont, b.baseFont);
    EXPECT_EQ(a.faceName, b.faceName);
    EXPECT_EQ(a.encodingKind, b.encodingKind);
    EXPECT_EQ(a.baseNames, b.baseNames);
    EXPECT_EQ(a.differenceNames, b.differenceNames);
    EXPECT_EQ(a.widths, b.widths);
    // Stops this helper before the pointers are followed. The bytes are compared, not the
    // pointers, so records from two managers can match even when each holds its own copy.
    ASSERT_TRUE(a.fontData && b.fontData);
    EXPECT_TRUE(std::ranges::equal(a.fontData->Bytes(), b.fontData->Bytes()))
        << "the same installed file";
}

// The second dictionary is a separate object under a different place, so only its content can lead
// to the first record. Changing BaseFont alone is enough to get a new one, which leaves two
// records for three dictionaries.
TEST_F(CPDFGlobalResourceFontTest, EqualDirectDictionariesShareOneRecord) {
    AddCatalogSlot();
    Open();
    const std::unique_ptr<S_PDF_Object> page3 =
        DirectFont("Times-Roman", {{"Encoding", "WinAnsiEncoding"}});
    const std::unique_ptr<S_PDF_Object> page4 =
        DirectFont("Times-Roman", {{"Encoding", "WinAnsiEncoding"}});
    const std::unique_ptr<S_PDF_Object> otherName =
        DirectFont("Times-Bold", {{"Encoding", "WinAnsiEncoding"}});
    const S_PDF_ResourceKey key3{-1, -1, "P3.0/Resources/Font/F2"};
    S_FixedPosSize_Font* a = manager->GetFont(nullptr, key3, page3.get());
    S_FixedPosSize_Font* b =
        manager->GetFont(nullptr, S_PDF_ResourceKey{-1, -1, "P4.0/Resources/Font/F2"}, page4.get());
    EXPECT_EQ(a, b) << "the same inline dictionary on two pages is built once";
    EXPECT_EQ(manager->GetFont(nullptr, key3, page3.get()), a);
    EXPECT_NE(manager->GetFont(nullptr, S_PDF_ResourceKey{-1, -1, "P5.0/Resources/Font/F2"},
                               otherName.get()),
              a);
    EXPECT_EQ(manager->Fonts().size(), 2U);

    // A second manager that has seen no other font builds its record from page 4's dictionary
    // itself, whereas the shared record was built from page 3's. Matching them shows that sharing
    // loses nothing.
    C_PDF_Global_Resource_Font alone(document->Resolver(), document->Limits(), catalog, installed);
    const S_FixedPosSize_Font* fresh =
        alone.GetFont(nullptr, S_PDF_ResourceKey{-1, -1, "P4.0/Resources/Font/F2"}, page4.get());
    ExpectSameFont(*b, *fresh);
}

TEST_F(CPDFGlobalResourceFontTest, DirectFontsWithResourcesOrReferencesAreNotSharedByContent) {
    AddCatalogSlot();
    const int type3 = builder.AddObject(
        "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << >> "
        "/Encoding << /Differences [65 /A] >> /FirstChar 65 /LastChar 65 /Widths [500] >>");
    Open();
    // A Type 3 font's own resources are filed under its place, so equal dictionaries with
    // Resources keep a record each.
    auto withResources = DirectFont("T3", {}, "Type3");
    auto resources = std::make_unique<S_PDF_Object>();
    resources->type = PdfType::Dictionary;
    withResources->AppendEntry(std::make_unique<S_PDF_Object>(PdfType::Name, "Resources"),
                               std::move(resources));
    // The very same object is passed under both places, so the content is equal beyond doubt and
    // only the Resources entry, though empty, keeps the records apart.
    S_FixedPosSize_Font* a = manager->GetFont(
        nullptr, S_PDF_ResourceKey{-1, -1, "P3.0/Resources/Font/T"}, withResources.get());
    S_FixedPosSize_Font* b = manager->GetFont(
        nullptr, S_PDF_ResourceKey{-1, -1, "P4.0/Resources/Font/T"}, withResources.get());
    EXPECT_NE(a, b);
    // A reference is known by its numbers alone.
    EXPECT_EQ(Load(type3), Load(type3));
    // Two records for the inline dictionary and one for the indirect font, which was loaded twice.
    EXPECT_EQ(manager->Fonts().size(), 3U);
}

} // namespace
} // namespace Vantrel::QST
