#include "pdf/render/draw/C_PDF_Type3GlyphDrawer.h"

#include "pdf/render/draw/RenderPdfPage.h"
#include "pdf/render/draw/testing/DrawTestDocument.h"
#include "pdf/render/draw/testing/PageAgainstPdftoppm.h"
#include "platform/gfx/testing/DeviceImage.h"
#include "tests/fixtures/CorpusManifest.h"
#include "tests/fixtures/CorpusPageBudget.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::DrawTestDocument;

// A page 200 x 100 showing `text` at size 20 from (10, 40) in a Type 3 font whose glyph "a" is
// code 65 and "b" code 66, each 1000 units wide; the font may list its own Resources.
Testing::PdfBuilder Type3Page(const std::string& text,
                              const std::string& procA,
                              const std::string& procB,
                              const std::string& fontExtra = "") {
    return DrawTestDocument::OnePage(
        "BT /F1 20 Tf 10 40 Td (" + text + ") Tj ET",
        "/MediaBox [0 0 200 100] /Resources << /Font << /F1 5 0 R >> >>",
        {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] "
         "/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a 6 0 R /b 7 0 R >> "
         "/Encoding << /Differences [65 /a /b] >> /FirstChar 65 /LastChar 67 "
         "/Widths [1000 1000 1000] " +
             fontExtra + " >>",
         "<< /Length " + std::to_string(procA.size()) + " >>\nstream\n" + procA + "\nendstream",
         "<< /Length " + std::to_string(procB.size()) + " >>\nstream\n" + procB + "\nendstream"});
}

// Which of the glyph cells (20 units each from x 10, at 72 dpi) hold dark pixels.
std::string InkedCells(const Testing::RgbaImage& image, int cells) {
    std::string inked;
    for (int cell = 0; cell < cells; ++cell) {
        bool dark = false;
        for (int y = 40; y < 70 && !dark; ++y) {
            for (int x = 12 + 20 * cell; x < 28 + 20 * cell && !dark; ++x) {
                dark = image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)] < 128;
            }
        }
        inked += dark ? '#' : '.';
    }
    return inked;
}

std::string DrawCells(const Testing::PdfBuilder& pdf, int cells, S_PDF_Limits limits = {}) {
    C_PDF_Document document(C_PDF_Global_Resources::Factory(), limits);
    document.OpenMemory(pdf.Build(), u"", true);
    C_PDF_Creator creator(document);
    C_PDF_Draw draw(document, creator, nullptr);
    const auto dc = RenderPdfPage(draw, 1, 72);
    return InkedCells(Testing::DeviceImage(*dc), cells);
}

constexpr const char* kSquare = "1000 0 0 0 800 800 d1 100 0 700 700 re f";

TEST(CPDFType3GlyphDrawerTest, GlyphProceduresDrawByTheirCodesName) {
    struct Case {
        const char* name;
        std::string text;
        std::string procA;
        std::string procB;
        std::string cells;
    };
    const Case cases[] = {
        // 67 has no Differences name, so no glyph; the text still advances.
        {"NamedCodesOnly", "ABCA", kSquare, kSquare, "##.#"},
        {"SameGlyphTwice", "AA", kSquare, "", "##"},
        {"EmptyProcedure", "AB", kSquare, "", "#."},
        // The procedure's own "cm" outside any "q" ends with the glyph.
        {"MatrixInsideGlyph", "AAA",
         "1000 0 0 0 800 800 d1 0.5 0 0 0.5 0 0 cm 200 0 1400 1400 re f", "", "###"},
        // An outline that is never painted is filled.
        {"UnpaintedOutline", "AA", "1000 0 0 0 800 800 d1 100 0 m 800 0 l 450 700 l h", "", "##"},
        // d1 glyphs paint in the text's colour: its own white is ignored.
        {"UncolouredIgnoresColour", "A", "1000 0 0 0 800 800 d1 1 g 100 0 700 700 re f", "", "#"},
        {"ColouredKeepsColour", "A", "1000 0 0 0 d0 1 g 100 0 700 700 re f", "", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawCells(Type3Page(c.text, c.procA, c.procB), static_cast<int>(c.text.size())),
                  c.cells);
    }
}

// Glyph "b" shows "A" in its own font: the inner glyph is not drawn, the outer one is, and the
// page ends.
TEST(CPDFType3GlyphDrawerTest, GlyphShowingItsOwnFontDoesNotRecurse) {
    const std::string selfShowing =
        "1000 0 0 0 d0 0 0 0.5 rg 100 0 700 700 re f BT /F1 1000 Tf 0 0 Td (B) Tj ET";
    const auto pdf =
        Type3Page("BA", kSquare, selfShowing, "/Resources << /Font << /F1 5 0 R >> >>");
    EXPECT_EQ(DrawCells(pdf, 2), "##");
}

// Each glyph runs 3 operators; the page's budget is met at 6 (two glyphs) and passed by one.
TEST(CPDFType3GlyphDrawerTest, OperatorBudgetPerPage) {
    const auto pdf = Type3Page("AAA", kSquare, "");
    struct Case {
        std::int64_t budget;
        const char* cells;
    };
    for (const Case c : {Case{9, "###"}, Case{6, "##."}, Case{5, "#.."}}) {
        SCOPED_TRACE(c.budget);
        S_PDF_Limits limits;
        limits.maxType3OperatorsPerPage = c.budget;
        EXPECT_EQ(DrawCells(pdf, 3, limits), c.cells);
    }
}

// A bitmap font as PostScript programs make them (glyphs drawn by imagemask in BuildGlyph),
// turned into a PDF Type 3 font by Ghostscript.
constexpr const char* kBitmapFont = R"ps(%!PS
/BitmapFont 8 dict def
BitmapFont begin
/FontType 3 def
/FontMatrix [0.125 0 0 0.125 0 0] def
/FontBBox [0 0 8 8] def
/Encoding 256 array def
0 1 255 { Encoding exch /.notdef put } for
Encoding 65 /A put
Encoding 66 /B put
/CharProcs 3 dict def
CharProcs begin
/.notdef <0000000000000000> def
/A <183C66667E666600> def
/B <7C66667C66667C00> def
end
/BuildGlyph {
  1 index /CharProcs get exch get exch pop
  8 0 0 0 8 8 setcachedevice
  8 8 true [1 0 0 -1 0 8] 5 -1 roll imagemask
} def
/BuildChar { 1 index /Encoding get exch get 1 index /BuildGlyph get exec } def
end
/Bitmap BitmapFont definefont pop
/Bitmap findfont 36 scalefont setfont
72 700 moveto (ABBA) show
/Bitmap findfont 18 scalefont setfont
72 650 moveto (BAB) show
0.8 0 0 setrgbcolor 300 650 moveto (AB) show
showpage
)ps";

TEST(CPDFType3GlyphDrawerTest, GhostscriptBitmapFontMatchesPdftoppm) {
    if (!Testing::PeerAvailable("gs") || !Testing::PeerAvailable("pdftoppm")) {
        GTEST_SKIP() << "ghostscript or poppler-utils are absent";
    }
    const Testing::TempDir dir;
    std::ofstream(dir / "bitmap.ps", std::ios::binary) << kBitmapFont;
    const auto run = Testing::RunProgram(
        {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
         "-sOutputFile=" + (dir / "bitmap.pdf").string(), (dir / "bitmap.ps").string()});
    ASSERT_TRUE(run.started && run.exitCode == 0);
    for (const int dpi : {72, 150}) {
        SCOPED_TRACE(dpi);
        const auto pages = Testing::DrawBothWays(dir / "bitmap.pdf", 1, dpi);
        ASSERT_TRUE(pages.has_value());
        const auto r = Testing::ComparePageWithBudget(pages->ours, pages->peer, 0.002);
        EXPECT_TRUE(r.Met()) << r.Describe();
    }
}

TEST(CPDFType3GlyphDrawerTest, CorpusType3PagesMatchPdftoppm) {
    const auto folder = Testing::CorpusFolder("type3");
    if (!folder || !Testing::PeerAvailable("pdftoppm")) {
        GTEST_SKIP() << "the corpus or poppler-utils are absent";
    }
    for (const auto& item : std::filesystem::directory_iterator(*folder)) {
        const std::string relative = "type3/" + item.path().filename().string();
        if (item.path().extension() != ".pdf" || !Testing::KnownGapOf(relative).empty()) {
            continue;
        }
        SCOPED_TRACE(relative);
        const auto pages = Testing::DrawBothWays(item.path(), 1, 72);
        ASSERT_TRUE(pages.has_value());
        Testing::ExpectCorpusPageWithinItsBudget(relative, 1, pages->ours, pages->peer);
    }
}

} // namespace
} // namespace Vantrel::QST
