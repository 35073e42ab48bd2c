#include "pdf/render/draw/C_PDF_PatternPainter.h"

#include "pdf/render/draw/RenderPdfPage.h"
#include "pdf/render/draw/testing/DrawTestDocument.h"
#include "pdf/render/draw/testing/PageAgainstPdftoppm.h"
#include "tests/fixtures/CorpusManifest.h"
#include "tests/fixtures/CorpusPageBudget.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/RunProgram.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <set>

namespace Vantrel::QST {
namespace {

using Platform::Gfx::Argb;
using Testing::DrawTestDocument;
using Testing::PdfBuilder;

constexpr Argb kWhite = 0xFFFFFFFF;
constexpr Argb kRed = 0xFFFF0000;
constexpr Argb kBlue = 0xFF0000FF;

// A 100 x 100 page with the resources and content; `objects` become objects 5 on, streams
// as "dictionary entries|data" (a dictionary alone without the bar).
PdfBuilder Page(const std::string& resources,
                const std::string& content,
                const std::vector<std::string>& objects) {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources " + resources +
                  " /Contents 4 0 R >>");
    pdf.AddStream("", content);
    for (const std::string& body : objects) {
        const std::size_t bar = body.find('|');
        if (bar == std::string::npos) {
            pdf.AddObject(body);
        } else {
            pdf.AddStream(body.substr(0, bar), body.substr(bar + 1)); // entries without << >>
        }
    }
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

int Distance(Argb a, Argb b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF)));
    }
    return most;
}

const std::string kBlend =
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";

TEST(CPDFPatternPainterTest, AxialShadingExtendsOnlyWhereItSays) {
    DrawTestDocument doc(Page("<< /Shading << /S 5 0 R >> >>", "/S sh",
                              {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [25 0 75 0] "
                               "/Extend [true false] " +
                               kBlend + " >>"}));
    const auto dc = RenderPdfPage(*doc.draw, 1, 72);
    EXPECT_EQ(dc->GetPixel(10, 50), kRed) << "before the start: extended";
    EXPECT_EQ(dc->GetPixel(90, 50), kWhite) << "after the end: not extended";
    EXPECT_LE(Distance(dc->GetPixel(50, 50), 0xFF800080), 8);
}

TEST(CPDFPatternPainterTest, ShadingPatternFillsThePathThroughItsMatrix) {
    // The pattern Matrix moves the axis 0..50 onto 50..100 of the page.
    DrawTestDocument doc(Page("<< /Pattern << /P 5 0 R >> >>",
                              "/Pattern cs /P scn 0 0 100 50 re f 0 g 0 50 100 50 re f",
                              {"<< /PatternType 2 /Matrix [1 0 0 1 50 0] /Shading << "
                               "/ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 50 0] "
                               "/Extend [true true] " +
                               kBlend + " >> >>"}));
    const auto dc = RenderPdfPage(*doc.draw, 1, 72);
    EXPECT_EQ(dc->GetPixel(20, 80), kRed);
    EXPECT_LE(Distance(dc->GetPixel(98, 80), kBlue), 12);
    EXPECT_EQ(dc->GetPixel(50, 20), 0xFF000000u) << "\"g\" ends the pattern fill";
}

TEST(CPDFPatternPainterTest, AShadingPatternsOwnStateHoldsForItsFillOnly) {
    // The pattern's ExtGState makes its red fill half transparent over white; the black fill
    // after it keeps the page's opacity, which the page's own "gs" set to full.
    DrawTestDocument doc(Page("<< /Pattern << /P 5 0 R >> /ExtGState << /G << /ca 1 >> >> >>",
                              "/G gs /Pattern cs /P scn 0 0 100 50 re f 0 g 0 50 100 50 re f",
                              {"<< /PatternType 2 /ExtGState << /ca 0.5 >> /Shading << "
                               "/ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] "
                               "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] "
                               "/C1 [1 0 0] /N 1 >> >> >>"}));
    const auto dc = RenderPdfPage(*doc.draw, 1, 72);
    EXPECT_LE(Distance(dc->GetPixel(50, 80), 0xFFFF8080), 8) << "half-transparent red";
    EXPECT_EQ(dc->GetPixel(50, 20), 0xFF000000u) << "the later fill is opaque";
}

TEST(CPDFPatternPainterTest, TilingCellsRepeatAndUncolouredCellsTakeTheGivenColour) {
    struct Case {
        const char* name;
        std::string fill;
        int paintType;
        Argb tile; // the cell's lower-left quarter
    };
    const Case cases[] = {
        {"Coloured", "/Pattern cs /P scn", 1, kRed},
        {"Uncoloured", "[/Pattern /DeviceRGB] cs 0 0 1 /P scn", 2, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cell = "/PatternType 1 /PaintType " + std::to_string(c.paintType) +
                                 " /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
                                 "/Resources << >>|1 0 0 rg 0 0 10 10 re f";
        DrawTestDocument doc(
            Page("<< /Pattern << /P 5 0 R >> >>", c.fill + " 0 0 100 100 re f", {cell}));
        const auto dc = RenderPdfPage(*doc.draw, 1, 72);
        // Device y runs down: page y 0..10 is device rows 90..99.
        for (const int x : {5, 45, 85}) {
            EXPECT_EQ(dc->GetPixel(x, 95), c.tile) << x;
            EXPECT_EQ(dc->GetPixel(x + 10, 95), kWhite) << x;
        }
        EXPECT_EQ(dc->GetPixel(45, 35), c.tile);
    }
}

TEST(CPDFPatternPainterTest, PatternsThatFillWithThemselvesOrNeedTooManyCellsStop) {
    DrawTestDocument self(Page("<< /Pattern << /P 5 0 R >> >>",
                               "/Pattern cs /P scn 0 0 100 100 re f",
                               {"/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                                "/XStep 10 /YStep 10 /Resources << /Pattern << /P 5 0 R >> >>"
                                "|/Pattern cs /P scn 0 0 10 10 re f 1 0 0 rg 0 0 5 5 re f"}));
    const auto dc = RenderPdfPage(*self.draw, 1, 72);
    EXPECT_EQ(dc->GetPixel(2, 97), kRed);

    DrawTestDocument tiny(Page("<< /Pattern << /P 5 0 R >> >>",
                               "/Pattern cs /P scn 0 0 100 100 re f",
                               {"/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] "
                                "/XStep 0.001 /YStep 0.001 /Resources << >>|0 0 1 1 re f"}));
    const auto blank = RenderPdfPage(*tiny.draw, 1, 72);
    EXPECT_EQ(blank->GetPixel(50, 50), kWhite);
}

// Glyphs and stencil masks filled with a pattern take the pattern inside their shapes and
// leave the page white outside: a bold "I" (its stem at x 10..30 for 90 points of Helvetica-
// Bold at x 5) and a 2 x 2 stencil whose painted samples are the left column.
TEST(CPDFPatternPainterTest, TextAndStencilMasksTakeTheFillPattern) {
    const std::string tiling = "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 4 4] "
                               "/XStep 4 /YStep 4 /Resources << >>|1 0 0 rg 0 0 4 4 re f";
    const std::string shading = "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace "
                                "/DeviceRGB /Coords [0 0 100 0] /Extend [true true] /Function "
                                "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [1 0 0] /N 1 "
                                ">> >> >>";
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>";
    struct Case {
        const char* name;
        std::string pattern;
        std::string content;
        std::pair<int, int> inside;
        std::pair<int, int> outside;
    };
    const std::string text = "/Pattern cs /P scn BT /F1 90 Tf 5 20 Td (I) Tj ET";
    const std::string stencil = "/Pattern cs /P scn q 60 0 0 60 20 20 cm BI /W 2 /H 2 /IM true "
                                "/BPC 1 /D [1 0] ID \x80\x80 EI Q";
    const Case cases[] = {
        {"TextTiling", tiling, text, {20, 50}, {60, 50}},
        {"TextShading", shading, text, {20, 50}, {60, 50}},
        {"StencilTiling", tiling, stencil, {35, 50}, {65, 50}},
        {"StencilShading", shading, stencil, {35, 50}, {65, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawTestDocument doc(Page("<< /Pattern << /P 5 0 R >> /Font << /F1 6 0 R >> >>", c.content,
                                  {c.pattern, font}));
        const auto dc = RenderPdfPage(*doc.draw, 1, 72);
        EXPECT_EQ(dc->GetPixel(c.inside.first, 100 - c.inside.second), kRed);
        EXPECT_EQ(dc->GetPixel(c.outside.first, 100 - c.outside.second), kWhite);
    }
}

// Page 1 of a corpus file with axial or radial shadings or tiling patterns against pdftoppm
// at 72 dpi, held to the page's own budget (page-budgets.tsv). The pages of the known gaps
// (known-gaps.tsv: shadings of types 1 and 4 to 7, read but not painted) are left out.

// Whether the file's bytes hold one of the words (uncompressed dictionaries only).
bool Mentions(const std::filesystem::path& file, std::initializer_list<std::string_view> words) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return bytes.find(w) != std::string::npos; });
}

// One corpus folder a test, so that a parallel run spreads them.
class CPDFPatternPainterCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CPDFPatternPainterCorpusTest, PagesWithShadingsAndPatternsMatchPdftoppm) {
    const auto corpus = Testing::CorpusFolder();
    const auto folder = Testing::CorpusFolder(GetParam());
    if (!corpus || !folder || !Testing::PeerAvailable("pdftoppm")) {
        GTEST_SKIP() << "the corpus or poppler-utils are absent";
    }
    int compared = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(*folder)) {
        const std::string name = item.path().filename().string();
        const std::string relative = std::filesystem::relative(item.path(), *corpus).string();
        if (item.path().extension() != ".pdf" || !Testing::KnownGapOf(relative).empty()) {
            continue;
        }
        // The shading and pattern folders hold their files for that feature, compressed
        // dictionaries and all; elsewhere a file counts when its bytes name one.
        if (GetParam() != "shading" && GetParam() != "pattern" &&
            !Mentions(item.path(), {"/Shading", "/Pattern"})) {
            continue;
        }
        SCOPED_TRACE(name);
        const auto pages = Testing::DrawBothWays(item.path(), 1, 72);
        if (!pages) {
            continue;
        }
        Testing::ExpectCorpusPageWithinItsBudget(relative, 1, pages->ours, pages->peer);
        ++compared;
    }
    std::cout << compared << " pages compared\n";
}

INSTANTIATE_TEST_SUITE_P(Corpus,
                         CPDFPatternPainterCorpusTest,
                         ::testing::ValuesIn(Testing::CorpusFolderNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return Testing::CorpusFolderCaseName(info.param);
                         });

} // namespace
} // namespace Vantrel::QST
