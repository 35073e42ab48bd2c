/*
 * Feeds small PDF values to the encoding and width readers and checks what lands in the font
 * record or the CID width table. Each value is placed in a document's catalog, so the readers get
 * parsed objects and a working resolver rather than hand-built trees. The cases concentrate on
 * borders: clamped CIDs, cut fractions, broken arrays and codes past 255.
 */
#include "pdf/render/fonts/FontEncodingReader.h"

#include "pdf/reader/testing/TestPdfDocument.h"

#include <gtest/gtest.h>
#include <map>

namespace Vantrel::QST {
namespace {

using Testing::PdfBuilder;
using Testing::TestPdfDocument;

// A document whose catalog carries the value under test as /V.
struct Fixture {
    explicit Fixture(const std::string& value) {
        // The builder has to be filled before the document is made from it.
        builder.AddObject("<< /Type /Catalog /V " + value + " /L [500 600] >>");
        document = std::make_unique<TestPdfDocument>(builder);
    }
    PdfBuilder builder;
    std::unique_ptr<TestPdfDocument> document;
};

TEST(FontEncodingReaderTest, CidWidthArrays) {
    struct Case {
        const char* name;
        const char* w;
        // Lists neighbours that must stay unset as well as CIDs with widths; without a DW, an
        // unset CID reads as -1.
        std::map<std::uint32_t, double> expected;
        bool malformed;
    };
    // FirstCidClamped shows both ends: -5 to 2 sets CIDs 0 to 2, and 70000 lands on 65535. In
    // TruncatedKeepsEarlier the last 2 has nothing after it, so the walk ends as malformed but CID
    // 1 keeps its width.
    const Case cases[] = {
        {"ListAndRange",
         "[1 [500 600] 10 20 300]",
         {{1, 500}, {2, 600}, {9, -1}, {10, 300}, {20, 300}, {21, -1}},
         false},
        {"RangeBackwards", "[5 3 700]", {{3, -1}, {5, -1}}, false},
        {"FractionsCut", "[4 [250.7]]", {{4, 250}}, false},
        {"FirstCidClamped", "[-5 2 400 70000 [900]]", {{0, 400}, {2, 400}, {65535, 900}}, false},
        {"RangePastEnd", "[65534 70000 100]", {{65534, 100}, {65535, 100}}, false},
        {"TruncatedKeepsEarlier", "[1 [500] 2]", {{1, 500}, {2, -1}}, true},
        {"NameInside", "[1 /x 3]", {{1, -1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(c.w);
        const S_PDF_Object* w = fixture.document->Catalog("V");
        S_CidWidthsResult result = ReadCidWidths(nullptr, w, fixture.document->Resolver());
        ASSERT_TRUE(result.table);
        EXPECT_EQ(result.malformed, c.malformed);
        for (const auto& [cid, width] : c.expected) {
            EXPECT_EQ(result.table->Get(cid), width) << "CID " << cid;
        }
    }
}

TEST(FontEncodingReaderTest, SubsetWidthTablesStaySparse) {
    Fixture fixture("[3 [500 510 520] 900 [600]]");
    S_CidWidthsResult result =
        ReadCidWidths(nullptr, fixture.document->Catalog("V"), fixture.document->Resolver());
    ASSERT_TRUE(result.table);
    // CIDs 3 to 5 lie close together and 900 far off, so two pages are enough.
    EXPECT_EQ(result.table->PageCount(), 2u);
}

TEST(FontEncodingReaderTest, DefaultWidthWithoutW) {
    Fixture fixture("750");
    S_CidWidthsResult result =
        ReadCidWidths(fixture.document->Catalog("V"), nullptr, fixture.document->Resolver());
    ASSERT_TRUE(result.table);
    // Without W, any CID gives the default width.
    EXPECT_EQ(result.table->Get(12345), 750.0);
    EXPECT_FALSE(ReadCidWidths(nullptr, nullptr, fixture.document->Resolver()).table);
}

TEST(FontEncodingReaderTest, DifferencesOverBaseEncoding) {
    Fixture fixture(
        "<< /BaseEncoding /WinAnsiEncoding /Differences [32 /a /b 300 /c 255 /d /e] >>");
    S_FixedPosSize_Font font;
    font.kind = FontKind::Type1;
    ReadSimpleEncoding(font, fixture.document->Catalog("V"), fixture.document->Resolver());
    EXPECT_EQ(font.encodingKind, kEncodingWinAnsi);
    EXPECT_EQ(font.differenceNames[32], "a");
    EXPECT_EQ(font.differenceNames[33], "b");
    EXPECT_EQ(font.differenceNames[255], "d");
    EXPECT_STREQ(font.baseNames[0x41], "A");
    // Code 127 has no WinAnsi name and takes the fill, while 31 lies below the fill's start and
    // stays null.
    EXPECT_STREQ(font.baseNames[127], "bullet");
    EXPECT_EQ(font.baseNames[31], nullptr);
}

TEST(FontEncodingReaderTest, SimpleWidthsKeepFractionsAndStopAt255) {
    Fixture fixture("[250.7 300]");
    S_FixedPosSize_Font font;
    font.kind = FontKind::Type1;
    // With 254 as the first code, the two widths fall on the last two codes of the range.
    S_PDF_Object first(PdfType::Number, "254");
    ReadSimpleWidths(font, &first, fixture.document->Catalog("V"), fixture.document->Resolver());
    EXPECT_DOUBLE_EQ(font.widths[254], 250.7);
    EXPECT_DOUBLE_EQ(font.widths[255], 300.0);
    // The value of a code that was given no width.
    EXPECT_EQ(font.widths[253], -1.0);
}

} // namespace
} // namespace Vantrel::QST
