#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/ProbeTestRun.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Vantrel;

// Makes a PDF from a PostScript program with Ghostscript; false when gs cannot run.
bool Distill(const Testing::TempDir& dir,
             const std::string& program,
             const fs::path& out,
             bool embedFonts) {
    const fs::path source = dir.Path() / (out.stem().string() + ".ps");
    std::ofstream(source, std::ios::binary) << program;
    std::vector<std::string> args{"gs",      "-q",      "-dNOPAUSE",
                                  "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite"};
    if (embedFonts) {
        // The prepress settings embed even the standard fonts, as subsets in CFF form.
        args.insert(args.end(), {"-dEmbedAllFonts=true", "-dPDFSETTINGS=/prepress"});
    }
    args.insert(args.end(), {"-sOutputFile=" + out.string(), source.string()});
    const auto run = Testing::RunProgram(args);
    return run.started && run.exitCode == 0 && fs::exists(out);
}

// Lines of running text in the three standard families, each drawn its own way: whole lines
// with their blanks, widened blanks (widthshow), widened letters (ashow), words placed one by
// one without any blank glyph, and the fi and fl ligature glyphs. The second page is a plain
// paragraph with numbers, a date, punctuation and quotes.
constexpr const char* kParagraphs = R"ps(%!PS
/F { findfont exch scalefont setfont } def
/L { 72 exch moveto show } def
12 /Times-Roman F
(The quick brown fox jumps over the lazy dog.) 720 L
(Pack my box with five dozen liquor jugs.) 704 L
14 /Helvetica F
(Sphinx of black quartz, judge my vow!) 680 L
10 /Courier F
(How vexingly quick daft zebras jump.) 660 L
12 /Times-Roman F
72 640 moveto 4 0 32 (Wide word spacing here) widthshow
72 620 moveto 0.5 0 (Letter spaced line) ashow
72 600 moveto (Separately) show 4 0 rmoveto (placed) show 4 0 rmoveto (words) show
72 580 moveto (A \256ne \257oor and a \256eld of \257owers.) show
showpage
11 /Times-Roman F
(The report of 12 March 2024 lists 1,250.75 units in stock;) 720 L
(orders rose by 15% \(see the table\) over "last year's" figures.) 706 L
(Mixed ) 692 L /Helvetica-Bold findfont 11 scalefont setfont (bold) show
/Times-Roman findfont 11 scalefont setfont ( words end the line.) show
showpage
)ps";

class VerbItemsTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("FONTCONFIG_FILE", QST_PINNED_FONTS_CONF, 1); }
    Testing::TempDir dir;
};

// One page over the given font objects (5 and on) and content.
Testing::PdfBuilder TextPage(const std::string& content,
                             const std::string& fonts,
                             const std::vector<std::string>& objects,
                             const std::string& annots = {}) {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << " +
                  fonts + " >> >> /Contents 4 0 R" + annots + " >>");
    pdf.AddStream("", content);
    for (const auto& body : objects) {
        pdf.AddObject(body);
    }
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

constexpr const char* kHelvetica =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
TEST_F(VerbItemsTest, AllPagesEachUnderTheirHeader) {
    const fs::path file = dir.Path() / "pages.pdf";
    if (!Distill(dir, kParagraphs, file, false)) {
        GTEST_SKIP() << "Ghostscript is not available";
    }
    const auto lines = Testing::RunProbeLines({"items", "--all", file.string()});
    ASSERT_TRUE(lines.has_value());
    ASSERT_FALSE(lines->empty());
    EXPECT_EQ(lines->front(), "page 1");
    EXPECT_EQ(std::count(lines->begin(), lines->end(), "page 2"), 1);
    EXPECT_EQ(std::count_if(lines->begin(), lines->end(),
                            [](const std::string& l) { return l.rfind("page ", 0) == 0; }),
              2);
    // Font ids number the fonts in the order the document first uses them, so page 2 alone
    // may give its fonts other ids; everything else is the same.
    const auto withoutFontIds = [](std::vector<std::string> rows) {
        static const std::regex fonts(" fonts=[0-9,]+");
        for (std::string& row : rows) {
            row = std::regex_replace(row, fonts, "");
        }
        return rows;
    };
    const auto page2 = std::find(lines->begin(), lines->end(), "page 2");
    const auto single = Testing::RunProbeLines({"items", file.string(), "2"});
    ASSERT_TRUE(single.has_value());
    EXPECT_FALSE(single->empty());
    EXPECT_EQ(withoutFontIds({page2 + 1, lines->end()}), withoutFontIds(*single));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
};

TEST_F(VerbItemsTest, BadArgumentsAndMissingPagesFail) {
    const fs::path file = dir.Path() / "one.pdf";
    TextPage("BT /F1 12 Tf 20 150 Td (Text) Tj ET", "/F1 5 0 R", {kHelvetica}).WriteTo(file);
    const std::vector<UsageCase> cases{
        {"NoArguments", {"items"}, 2},
        {"PageMissing", {"items", file.string()}, 2},
        {"PageZero", {"items", file.string(), "0"}, 2},
        {"PageNotANumber", {"items", file.string(), "1x"}, 2},
        {"AllWithoutFile", {"items", "--all"}, 2},
        {"NoSuchPage", {"items", file.string(), "2"}, 3},
        {"NoSuchFile", {"items", (dir.Path() / "absent.pdf").string(), "1"}, 3},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = Testing::RunProbe(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(run.err.rfind("error: ", 0), 0U) << run.err;
    }
}

} // namespace
