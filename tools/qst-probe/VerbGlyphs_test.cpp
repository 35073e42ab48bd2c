/*
 * Checks where the glyphs verb places text by comparing it with pdftotext's word boxes, and checks
 * rendered text against pdftoppm. For the placement tests, the verb's lines are parsed into rows,
 * each glyph's centre is looked up among the boxes, and the glyph texts gathered in a box must
 * spell its word. Pages come either from small PDFs built here or from the shared corpus, and only
 * page 1 is examined. A missing peer program, font file or corpus skips the check instead of
 * failing it.
 */
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/PdftoppmPage.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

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

struct GlyphRow {
    std::string text;
    double x = 0, y = 0, width = 0, height = 0;
};

// Corners are in pdftotext's coordinates, with y growing downwards. The text is what the peer
// read; the seen member starts empty and is filled by ExpectGlyphsInWords.
struct WordBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
    std::string seen; // glyph texts whose centres fell inside
};

// Returns no rows when the probe fails, after recording the failure, so the caller's check for an
// empty list fails as well.
std::vector<GlyphRow> Glyphs(const fs::path& file) {
    const auto lines = Testing::RunProbeLines({"glyphs", file.string(), "1"});
    if (!lines) {
        ADD_FAILURE() << "qst-probe glyphs failed on " << file;
        return {};
    }
    // The text group is greedy, so a quotation mark printed as """ still parses: the group runs to
    // the last quote that is followed by the numbers. The final group accepts digits only, so a
    // negative font id is reported as a malformed line.
    static const std::regex row(R"re(^U\+[0-9A-F]{4,6} "(.*)" (\S+) (\S+) (\S+) (\S+) \d+$)re");
    std::vector<GlyphRow> rows;
    for (const std::string& line : *lines) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, row)) << line;
        // A line that did not match has already been reported; its groups are empty and std::stod
        // would throw on them.
        if (m.empty()) {
            continue;
        }
        rows.push_back({m[1], std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])});
    }
    return rows;
}

// The ampersand entity has to come last: "&amp;lt;" stands for the text "&lt;", and replacing
// "&amp;" first would let the "&lt;" step turn it into "<". The search resumes one character past
// each replacement, so "&amp;amp;" ends as "&amp;" and is not unescaped twice.
std::string Unescape(std::string s) {
    for (const auto& [from, to] :
         {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
          std::pair{"&apos;", "'"}, std::pair{"&amp;", "&"}}) {
        for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) {
            s.replace(at, std::string(from).size(), to);
        }
    }
    return s;
}

// An empty optional means that pdftotext could not be run successfully, which the caller treats as
// a skip. A page without words gives an empty vector instead, and any visible glyph then fails.
std::optional<std::vector<WordBox>> PdftotextWords(const fs::path& file) {
    const auto lines =
        Testing::RunLines({"pdftotext", "-bbox", "-f", "1", "-l", "1", file.string(), "-"});
    if (!lines) {
        return std::nullopt;
    }
    static const std::regex word(
        R"re(<word xMin="([^"]+)" yMin="([^"]+)" xMax="([^"]+)" yMax="([^"]+)">(.*)</word>)re");
    std::vector<WordBox> words;
    for (const std::string& line : *lines) {
        std::smatch m;
        if (std::regex_search(line, m, word)) {
            words.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]),
                             Unescape(m[5]), ""});
        }
    }
    return words;
}

// Every glyph but spaces has its centre in one of the peer's word boxes, and the glyphs that
// land in a word spell it.
void ExpectGlyphsInWords(const fs::path& file) {
    SCOPED_TRACE(file.string());
    auto words = PdftotextWords(file);
    if (!words) {
        // The skip returns from this helper only, so a caller that loops over files goes on to the
        // next one.
        GTEST_SKIP() << "pdftotext is not available";
    }
    const std::vector<GlyphRow> glyphs = Glyphs(file);
    EXPECT_FALSE(glyphs.empty());
    for (const GlyphRow& g : glyphs) {
        if (g.text == " " || g.text == "\xC2\xA0") {
            continue;
        }
        const double cx = g.x + g.width / 2;
        // The verb's y is the baseline and y grows downwards, so the middle lies half a height
        // above it: y 40 with height 24 is tested at 28. Using the centre tolerates boxes whose
        // edges differ slightly from the glyph's own.
        const double cy = g.y - g.height / 2;
        // The first box that contains the centre takes the glyph, so where boxes overlap the
        // peer's order decides.
        const auto in = std::find_if(words->begin(), words->end(), [&](const WordBox& w) {
            return cx >= w.xMin && cx <= w.xMax && cy >= w.yMin && cy <= w.yMax;
        });
        ASSERT_NE(in, words->end()) << "\"" << g.text << "\" at " << cx << ", " << cy;
        // The peer spells ligature characters out.
        static const std::vector<std::pair<std::string, std::string>> kLigatures{
            {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"}};
        const auto ligature = std::find_if(kLigatures.begin(), kLigatures.end(),
                                           [&g](const auto& l) { return l.first == g.text; });
        // Texts are appended in drawing order, so a word matches only if its letters are drawn in
        // reading order. A ligature adds its letters: the fi ligature followed by "le" gives
        // "file".
        in->seen += ligature != kLigatures.end() ? ligature->second : g.text;
    }
    for (const WordBox& w : *words) {
        // Boxes that received no glyph are passed over, so this check finds misplaced or wrong
        // glyphs but not a word the verb left out entirely.
        if (!w.seen.empty()) {
            EXPECT_EQ(w.seen, w.text);
        }
    }
}

constexpr const char* kLiberation =
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// One page over the given font objects (5 and on) and content.
Testing::PdfBuilder TextPage(const std::string& content,
                             const std::string& fonts,
                             const std::vector<std::string>& fontObjects,
                             const std::string& fontProgram = {}) {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << " +
                  fonts + " >> >> /Contents 4 0 R >>");
    pdf.AddStream("", content);
    for (const auto& body : fontObjects) {
        pdf.AddObject(body);
    }
    // The font program becomes the object after the last font object. With two font objects, 5 and
    // 6, it is object 7, the number EmbeddedPage's descriptor refers to.
    if (!fontProgram.empty()) {
        pdf.AddStream("/Length1 " + std::to_string(fontProgram.size()), fontProgram);
    }
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

// Text state in one page: TJ adjustments, character and word spacing, scaling, rise, the
// quote operators, colour and a second font.
constexpr const char* kStateContent =
    "BT /F1 24 Tf 20 160 Td (Hello World) Tj 0 -30 Td [(Te) 300 (xt) -900 (AV)] TJ "
    "30 TL 2 Tc (spaced out) ' 0 Tc 1 0 0 rg 6 0 (word gaps) \" 0 Tw 0 g ET "
    "BT /F2 14 Tf 150 Tz 20 30 Td (Wide Times) Tj 100 Tz 5 Ts 0 -20 Td (Risen) Tj ET";

// A file that cannot be opened gives an empty string, and TextPage then adds no font program; the
// tests that embed the font check that it exists first.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Testing::PdfBuilder EmbeddedPage() {
    return TextPage(
        "BT /F1 20 Tf 20 150 Td (Embedded Sans) Tj 0 -30 Td [(Kerning) -250 (AVAW)] TJ "
        "0 0 1 rg 12 Tf 0 -30 Td (small blue text, 12 points) Tj ET",
        "/F1 5 0 R",
        {"<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FirstChar 32 "
         "/LastChar 126 /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>",
         "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontBBox [-543 -303 1301 "
         "979] /ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 729 /StemV 80 /FontFile2 7 0 "
         "R >>"},
        ReadFile(kLiberation));
}

class VerbGlyphsTest : public ::testing::Test {
  protected:
    // The last argument replaces a value already in the environment, so the machine's own font
    // setup does not decide which fonts stand in for those that are not embedded.
    void SetUp() override { setenv("FONTCONFIG_FILE", QST_PINNED_FONTS_CONF, 1); }
    Testing::TempDir dir;
};

// The page moves the pen in many ways, so an error in one operator shifts later glyphs out of
// their boxes. In the TJ array, at size 24, the 300 pulls the pen back by 7.2 units and the -900
// pushes it on by 21.6.
TEST_F(VerbGlyphsTest, BaseFontGlyphsLieInPdftotextWords) {
    const fs::path file = dir.Path() / "state.pdf";
    TextPage(kStateContent, "/F1 5 0 R /F2 6 0 R",
             {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
              "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>"})
        .WriteTo(file);
    ExpectGlyphsInWords(file);
}

TEST_F(VerbGlyphsTest, EmbeddedTrueTypeGlyphsLieInPdftotextWords) {
    if (!fs::exists(kLiberation)) {
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    }
    const fs::path file = dir.Path() / "embedded.pdf";
    EmbeddedPage().WriteTo(file);
    ExpectGlyphsInWords(file);
}

TEST_F(VerbGlyphsTest, EmbeddedTextRendersLikePdftoppm) {
    if (!fs::exists(kLiberation)) {
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    }
    const fs::path file = dir.Path() / "embedded.pdf";
    EmbeddedPage().WriteTo(file);
    // The page number and the 150 must stay the same here and in the render call below, or the two
    // images would show different things.
    const auto peer = Testing::PdftoppmPage(file, 1, 150);
    if (!peer) {
        GTEST_SKIP() << "pdftoppm is not available";
    }
    // This call writes the image that ReadPng loads next, so it has to succeed before the test
    // goes on.
    ASSERT_TRUE(Testing::RunProbeLines(
        {"render", file.string(), "1", "150", (dir.Path() / "ours.png").string()}));
    const auto ours = Testing::ReadPng(dir.Path() / "ours.png");
    ASSERT_TRUE(ours.has_value());
    // Glyph edges land a pixel apart where the two rasterisers hint differently.
    const auto r = Testing::ComparePageWithBudget(*ours, *peer, 0.01);
    EXPECT_TRUE(r.Met()) << r.Describe();
}

// One corpus folder a test.
class VerbGlyphsCorpusTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override { setenv("FONTCONFIG_FILE", QST_PINNED_FONTS_CONF, 1); }
};

TEST_P(VerbGlyphsCorpusTest, GlyphsLieInPdftotextWords) {
    const std::vector<fs::path> files = Testing::CorpusPdfFiles({GetParam()});
    if (files.empty()) {
        GTEST_SKIP() << "the shared corpus is absent";
    }
    // A glyph outside the boxes ends the check of its own file only; the remaining files are still
    // compared.
    for (const fs::path& file : files) {
        ExpectGlyphsInWords(file);
    }
}

// The CID files need the predefined CMaps, which are not installed yet (see the report of
// issue 7); they join this list with them.
INSTANTIATE_TEST_SUITE_P(Corpus,
                         VerbGlyphsCorpusTest,
                         ::testing::Values("type1", "truetype", "cff"),
                         Testing::CorpusFolderParamName);

} // namespace
