#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ItemsTestRun.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Vantrel;
using Testing::ItemRow;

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

void ExpectWordsLikePdftotext(const fs::path& file) {
    SCOPED_TRACE(file.filename().string());
    const auto theirs = Testing::PdftotextRawWords(file);
    ASSERT_TRUE(theirs.has_value()) << "pdftotext failed";
    EXPECT_FALSE(theirs->empty());
    const auto ours = Testing::ItemWords(file);
    EXPECT_EQ(ours, *theirs) << Testing::FirstDifference(*theirs, ours);
}

TEST_F(VerbItemsTest, GhostscriptWordsMatchPdftotext) {
    for (const bool embed : {false, true}) {
        SCOPED_TRACE(embed ? "embedded fonts" : "standard fonts not embedded");
        const fs::path file = dir.Path() / (embed ? "embedded.pdf" : "standard.pdf");
        if (!Distill(dir, kParagraphs, file, embed)) {
            GTEST_SKIP() << "Ghostscript is not available";
        }
        ExpectWordsLikePdftotext(file);
    }
}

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
constexpr const char* kTimes =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>";

std::vector<ItemRow> PageOneItems(const fs::path& file) {
    const auto lines = Testing::RunProbeLines({"items", file.string(), "1"});
    std::vector<ItemRow> rows;
    if (!lines) {
        ADD_FAILURE() << "qst-probe items failed on " << file;
        return rows;
    }
    for (const std::string& line : *lines) {
        const auto row = Testing::ParseItemLine(line);
        EXPECT_TRUE(row.has_value()) << line;
        if (row) {
            rows.push_back(*row);
        }
    }
    return rows;
}

struct WordBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The first word box of pdftotext -bbox on page 1 whose text is `word`.
std::optional<WordBox> PdftotextBox(const fs::path& file, const std::string& word) {
    const auto lines =
        Testing::RunLines({"pdftotext", "-bbox", "-f", "1", "-l", "1", file.string(), "-"});
    if (!lines) {
        return std::nullopt;
    }
    static const std::regex box(
        R"re(<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">(.*)</word>)re");
    for (const std::string& line : *lines) {
        std::smatch m;
        if (std::regex_search(line, m, box) && m[5] == word) {
            return WordBox{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
        }
    }
    return std::nullopt;
}

// The page is 200 points high: a baseline drawn at y 160 lies 40 points from the top, and a
// 24-point item reaches 24 points above it. The peer's word boxes give the horizontal extent.
TEST_F(VerbItemsTest, ItemBoxesAreInPointsFromTheTopLeft) {
    const fs::path file = dir.Path() / "box.pdf";
    TextPage("BT /F1 24 Tf 20 160 Td (Hello World) Tj ET BT /F2 12 Tf 150 50 Td (Times) Tj ET",
             "/F1 5 0 R /F2 6 0 R", {kHelvetica, kTimes})
        .WriteTo(file);
    const auto items = PageOneItems(file);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].text, "Hello World");
    EXPECT_NEAR(items[0].left, 20.0, 0.01);
    EXPECT_NEAR(items[0].baseline, 40.0, 0.01);
    EXPECT_NEAR(items[0].top, 16.0, 0.01);
    EXPECT_EQ(items[1].text, "Times");
    EXPECT_NEAR(items[1].left, 150.0, 0.01);
    EXPECT_NEAR(items[1].baseline, 150.0, 0.01);
    EXPECT_NEAR(items[1].top, 138.0, 0.01);
    EXPECT_NE(items[0].fonts, items[1].fonts);
    const auto hello = PdftotextBox(file, "Hello");
    const auto world = PdftotextBox(file, "World");
    const auto times = PdftotextBox(file, "Times");
    if (!hello || !world || !times) {
        GTEST_SKIP() << "pdftotext is not available";
    }
    EXPECT_NEAR(items[0].left, hello->xMin, 0.5);
    EXPECT_NEAR(items[0].right, world->xMax, 0.5);
    EXPECT_NEAR(items[1].right, times->xMax, 0.5);
}

// Words written the ways the text operators allow: blanks widened by Tw, letters spread by Tc,
// word gaps made only of TJ adjustments (as TeX writes them) beside small kerns inside words,
// horizontal scaling, text rise and the quote operators.
TEST_F(VerbItemsTest, KernedAndSpacedTextWordsMatchPdftotext) {
    const fs::path file = dir.Path() / "kerned.pdf";
    TextPage("BT /F1 11 Tf 14 TL 20 180 Td (Plain words in a row) Tj "
             "T* [(Gaps)-333(made)-333(of)-333(adjustments)] TJ "
             "T* [(W)80(ave)-20(ring)-333(T)70(ype)-333(kerns)] TJ "
             "T* 3 Tw (widened word gaps) Tj 0 Tw "
             "T* 1.5 Tc (spread letters) Tj 0 Tc "
             "T* 130 Tz (scaled wide) Tj 100 Tz "
             "T* (raised ) Tj 4 Ts (up) Tj 0 Ts ( again) Tj "
             "(next line by quote) ' 2 0 (double quote line) \" ET "
             "BT /F2 12 Tf 20 60 Td [(Times)-250(Roman)-250(words)] TJ ET",
             "/F1 5 0 R /F2 6 0 R", {kHelvetica, kTimes})
        .WriteTo(file);
    ExpectWordsLikePdftotext(file);
}

// A link annotation over "our site" and a web address written in the text: both become spans.
TEST_F(VerbItemsTest, LinksBecomeSpansOfTheirItems) {
    const fs::path file = dir.Path() / "links.pdf";
    // Helvetica 12: "our site" runs from x 46 to 85.36; the rectangle holds the middle of each
    // of its characters (the blank after "site" has its middle at 87) and of no other.
    TextPage("BT /F1 12 Tf 20 150 Td (Visit our site today) Tj ET "
             "BT /F1 12 Tf 20 100 Td (or see www.example.com for more) Tj ET",
             "/F1 5 0 R",
             {kHelvetica, "<< /Subtype /Link /Rect [46 145 86 162] /Border [0 0 0] "
                          "/A << /S /URI /URI (https://example.org/site) >> >>"},
             " /Annots [6 0 R]")
        .WriteTo(file);
    const auto items = PageOneItems(file);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].text, "Visit our site today");
    ASSERT_EQ(items[0].links.size(), 1U);
    EXPECT_EQ(items[0].links[0].start, 7);
    EXPECT_EQ(items[0].links[0].end, 14);
    EXPECT_EQ(items[0].links[0].target, "https://example.org/site");
    EXPECT_EQ(items[1].text, "or see www.example.com for more");
    ASSERT_EQ(items[1].links.size(), 1U);
    EXPECT_EQ(items[1].links[0].start, 8);
    EXPECT_EQ(items[1].links[0].end, 22);
    EXPECT_EQ(items[1].links[0].target, "http://www.example.com/");
}

// The finished items' classification: an amount, a date, the dot leader cut after a title (its
// end marked on the title), and a run of repeated dashes kept as a leader.
TEST_F(VerbItemsTest, ItemsCarryTheirClassification) {
    const fs::path file = dir.Path() / "flags.pdf";
    TextPage("BT /F1 12 Tf 20 170 Td (Total) Tj 130 0 Td (1,250.75) Tj ET "
             "BT /F1 12 Tf 20 140 Td (12/03/2024) Tj ET "
             "BT /F1 12 Tf 20 110 Td (Chapter one ....) Tj 150 0 Td (15) Tj ET "
             "BT /F1 12 Tf 20 80 Td (- - - - - - - - - - -) Tj ET",
             "/F1 5 0 R", {kHelvetica})
        .WriteTo(file);
    const auto items = PageOneItems(file);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Total", ""},
        {"1,250.75", " number"},
        {"12/03/2024", " date"},
        // Helvetica 12: the title ends at 86.05, its three dots after the blank at 99.38.
        {"Chapter one", " leader-end=99.38"},
        {"15", " number"},
        {"- - - - - - - - - - -", " leader"}};
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(items[i].text, expected[i].first);
        EXPECT_EQ(items[i].flags, expected[i].second);
    }
}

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

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Text on a turned page or drawn turned reaches the items (as turned items), the plain text and
// HTML with the words pdftotext reads, in their order.
TEST_F(VerbItemsTest, TurnedTextReachesItemsTextAndHtml) {
    const std::string show = "(Turned words here) Tj ET";
    struct Case {
        const char* name;
        std::string content;
        const char* pageEntries;
    };
    const Case cases[] = {
        {"PageRotate90", "BT /F1 20 Tf 20 100 Td " + show, " /Rotate 90"},
        {"PageRotate180", "BT /F1 20 Tf 20 100 Td " + show, " /Rotate 180"},
        {"PageRotate270", "BT /F1 20 Tf 20 100 Td " + show, " /Rotate 270"},
        {"Text90", "BT /F1 20 Tf 0 1 -1 0 150 10 Tm " + show, ""},
        {"Text180", "BT /F1 20 Tf -1 0 0 -1 250 120 Tm " + show, ""},
        {"Text270", "BT /F1 20 Tf 0 -1 1 0 150 190 Tm " + show, ""},
        {"UpsideDown", "BT /F1 20 Tf 1 0 0 -1 20 100 Tm " + show, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.Path() / (std::string(c.name) + ".pdf");
        TextPage(c.content, "/F1 5 0 R", {kHelvetica}, c.pageEntries).WriteTo(file);
        const auto theirs = Testing::PdftotextRawWords(file);
        ASSERT_TRUE(theirs.has_value()) << "pdftotext failed";
        ASSERT_EQ(*theirs, (std::vector<std::string>{"Turned", "words", "here"}));
        EXPECT_EQ(Testing::ItemWords(file), *theirs);
        const fs::path text = dir.Path() / (std::string(c.name) + ".txt");
        ASSERT_EQ(Testing::RunProbe({"text", file.string(), text.string()}).exitCode, 0);
        std::string written = ReadText(text);
        if (written.rfind("\xEF\xBB\xBF", 0) == 0) {
            written.erase(0, 3); // the text file starts with its byte order mark
        }
        EXPECT_EQ(Testing::SplitWords(written), *theirs);
    }
}

// A link over text on a page with /Rotate 90 marks the text under it, and HTML links it.
TEST_F(VerbItemsTest, LinkOnAQuarterTurnedPageReachesItsText) {
    const fs::path file = dir.Path() / "link90.pdf";
    TextPage("BT /F1 20 Tf 20 100 Td (Linked) Tj ET", "/F1 5 0 R",
             {kHelvetica, "<< /Type /Annot /Subtype /Link /Rect [15 95 100 125] /Border [0 0 0] "
                          "/A << /S /URI /URI (https://example.org/turned) >> >>"},
             " /Rotate 90 /Annots [6 0 R]")
        .WriteTo(file);
    const fs::path html = dir.Path() / "link90.html";
    ASSERT_EQ(Testing::RunProbe({"convert", file.string(), html.string()}).exitCode, 0);
    EXPECT_NE(ReadText(html).find("href=\"https://example.org/turned\""), std::string::npos);
}

TEST_F(VerbItemsTest, BadArgumentsAndMissingPagesFail) {
    const fs::path file = dir.Path() / "one.pdf";
    TextPage("BT /F1 12 Tf 20 150 Td (Text) Tj ET", "/F1 5 0 R", {kHelvetica}).WriteTo(file);
    const std::vector<Testing::ProbeUsageCase> cases{
        {"NoArguments", {"items"}, 2},
        {"PageMissing", {"items", file.string()}, 2},
        {"PageZero", {"items", file.string(), "0"}, 2},
        {"PageNotANumber", {"items", file.string(), "1x"}, 2},
        {"AllWithoutFile", {"items", "--all"}, 2},
        {"NoSuchPage", {"items", file.string(), "2"}, 3},
        {"NoSuchFile", {"items", (dir.Path() / "absent.pdf").string(), "1"}, 3},
    };
    Testing::ExpectUsageFailures(cases);
}

} // namespace
