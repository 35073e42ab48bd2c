// The HTML output as outside readers see it: Chromium draws it with the text blocks where the
// source page has its text, and Python's HTML parser reads the source's words from it.
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/PdftoppmPage.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"
#include "writers/sheet/C_HtmlWriter.h"
#include "writers/sheet/testing/HtmlReaders.h"
#include "writers/sheet/testing/HtmlTestDocuments.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::Words;

using Testing::RgbaImage;

constexpr int kCell = 12; // points: the text blocks must lie within one cell of their place

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const RgbaImage& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
}

bool IsRed(Rgb p) {
    return p.r > 200 && p.g < 90 && p.b < 90;
}
bool IsInk(Rgb p) {
    return (p.r * 299 + p.g * 587 + p.b * 114) / 1000 < 110 && p.r - p.g < 80;
}

bool IsBlue(Rgb p) {
    return p.b > 200 && p.r < 60 && p.g < 60;
}

// The top-left corner of the page's red block (or of what `is` picks out).
std::optional<std::pair<int, int>> RedCorner(const RgbaImage& image, bool (*is)(Rgb) = IsRed) {
    std::optional<std::pair<int, int>> corner;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (is(PixelAt(image, x, y)) &&
                (!corner || y < corner->second || (y == corner->second && x < corner->first))) {
                corner = std::pair{x, y};
            }
        }
    }
    return corner;
}

// The cells of a page area that hold ink, a cell kCell points square.
std::vector<std::vector<bool>> InkCells(const RgbaImage& image, int left, int top, int w, int h) {
    std::vector<std::vector<bool>> cells((h + kCell - 1) / kCell,
                                         std::vector<bool>((w + kCell - 1) / kCell, false));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int ix = left + x;
            const int iy = top + y;
            if (ix >= 0 && iy >= 0 && ix < image.width && iy < image.height &&
                IsInk(PixelAt(image, ix, iy))) {
                cells[y / kCell][x / kCell] = true;
            }
        }
    }
    return cells;
}

// Inked cells of `a` with no inked cell of `b` within one cell.
int CellsWithoutPartner(const std::vector<std::vector<bool>>& a,
                        const std::vector<std::vector<bool>>& b) {
    int missing = 0;
    for (std::size_t y = 0; y < a.size(); ++y) {
        for (std::size_t x = 0; x < a[y].size(); ++x) {
            bool near = !a[y][x];
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const long ny = static_cast<long>(y) + dy;
                    const long nx = static_cast<long>(x) + dx;
                    near = ny >= 0 && nx >= 0 && ny < static_cast<long>(b.size()) &&
                           nx < static_cast<long>(b[ny].size()) && b[ny][nx];
                }
            }
            missing += near ? 0 : 1;
        }
    }
    return missing;
}

int InkCount(const std::vector<std::vector<bool>>& cells) {
    int count = 0;
    for (const auto& row : cells) {
        count += static_cast<int>(std::count(row.begin(), row.end(), true));
    }
    return count;
}

TEST(HtmlOutputReadersTest, ChromiumDrawsTheTextBlocksWhereTheSourcePageHasThem) {
    Testing::TempDir dir;
    Testing::ReportDocument().WriteTo(dir / "source.pdf");
    const auto peer = Testing::PdftoppmPage(dir / "source.pdf", 1, 72);
    if (!peer || !Testing::PeerAvailable("chromium")) {
        GTEST_SKIP() << "pdftoppm or chromium is not available";
    }
    {
        C_PDF_ConversionSource source(dir / "source.pdf");
        S_HtmlWriterRequest request;
        request.outputPath = dir / "report.html";
        request.pages = {1};
        ASSERT_TRUE(C_HtmlWriter(source, request).Result().written);
    }
    ASSERT_TRUE(Testing::ChromiumScreenshot(dir / "report.html", dir / "shot.png", dir / "profile",
                                            800, 400));
    const auto shot = Testing::ReadPng(dir / "shot.png");
    ASSERT_TRUE(shot);
    // The red block of the page picture ties the screenshot to the page: its corner lies at
    // (20, 40) on the 400 x 300 page.
    const auto corner = RedCorner(*shot);
    const auto peerCorner = RedCorner(*peer);
    ASSERT_TRUE(corner && peerCorner);
    EXPECT_EQ(*peerCorner, (std::pair{20, 40}));
    const int left = corner->first - 20;
    const int top = corner->second - 40;
    const auto ours = InkCells(*shot, left, top, 400, 300);
    const auto theirs = InkCells(*peer, 0, 0, 400, 300);
    EXPECT_GT(InkCount(theirs), 40);
    EXPECT_EQ(CellsWithoutPartner(theirs, ours), 0) << "source text with no block near it";
    EXPECT_EQ(CellsWithoutPartner(ours, theirs), 0) << "blocks away from the source text";
}

// The page's vector shapes, as a path reader would give them once paths are recorded: a blue
// filled square at (200, 150)-(260, 210) and a slanted green line, in twips.
std::vector<S_HtmlPathRecord> TwoShapes(C_Minimal_4_Conversion_PageTreeNode_or_Page&) {
    constexpr std::int32_t kBlue = 0xFF0000; // 0x00BBGGRR
    constexpr std::int32_t kGreen = 0x00A000;
    return {{1, 0, 0, 0, 0, 0, 4},           {2, 4000, 3000, 0, 0, 0, 0},
            {2, 5200, 3000, 0, 0, 0, 0},     {2, 5200, 4200, 0, 0, 0, 0},
            {3, 4000, 4200, 0, 0, 0, kBlue}, {0, 6000, 1000, 7000, 5000, 38100, kGreen}};
}

TEST(HtmlOutputReadersTest, ChromiumRunsTheDrawingScriptOverThePagePicture) {
    Testing::TempDir dir;
    Testing::ReportDocument().WriteTo(dir / "source.pdf");
    if (!Testing::PeerAvailable("chromium")) {
        GTEST_SKIP() << "chromium is not available";
    }
    S_HtmlWriterResult result;
    {
        C_PDF_ConversionSource source(dir / "source.pdf");
        S_HtmlWriterRequest request;
        request.outputPath = dir / "shapes.html";
        request.pages = {1};
        request.libraryFile =
            std::filesystem::path(QST_SOURCE_FOLDER) / "writers/sheet/qv_jsgraphics.js";
        request.pathReader = TwoShapes;
        result = C_HtmlWriter(source, request).Result();
    }
    ASSERT_TRUE(result.written);
    EXPECT_TRUE(result.scriptWritten);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "shapes_files/qv_jsgraphics.js"));
    const auto summary = Testing::ReadHtmlSummary(dir / "shapes.html");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->scripts,
              (std::vector<std::string>{"shapes_files/qv_jsgraphics.js", "inline", "inline"}));
    ASSERT_TRUE(Testing::ChromiumScreenshot(dir / "shapes.html", dir / "shot.png", dir / "profile",
                                            800, 400));
    const auto shot = Testing::ReadPng(dir / "shot.png");
    ASSERT_TRUE(shot);
    // While the reader gives the shapes, the picture leaves the page's paths to the script: the
    // red block is not painted (its path would come from the reader too).
    EXPECT_FALSE(RedCorner(*shot));
    const auto corner = RedCorner(*shot, IsBlue);
    ASSERT_TRUE(corner);
    const int left = corner->first - 200;
    const int top = corner->second - 150;
    // The square's far corner is blue and the page just past it white; the page box is where
    // the other tests find it.
    EXPECT_TRUE(IsBlue(PixelAt(*shot, left + 259, top + 209)));
    EXPECT_GT(PixelAt(*shot, left + 263, top + 180).r, 200);
    EXPECT_EQ(left, 203);
    EXPECT_EQ(top, 3);
    // The line's middle, (325, 150), is green.
    const Rgb line = PixelAt(*shot, left + 325, top + 150);
    EXPECT_TRUE(line.g > 100 && line.r < 80 && line.b < 80);
}

TEST(HtmlOutputReadersTest, ParserReadsEverySourceWordOnceInReadingOrder) {
    Testing::TempDir dir;
    Testing::ReportDocument().WriteTo(dir / "source.pdf");
    const Testing::ProgramRun peer =
        Testing::RunProgram({"pdftotext", (dir / "source.pdf").string(), "-"});
    if (peer.exitCode != 0) {
        GTEST_SKIP() << "pdftotext is not available";
    }
    {
        C_PDF_ConversionSource source(dir / "source.pdf");
        S_HtmlWriterRequest request;
        request.outputPath = dir / "report.html";
        ASSERT_TRUE(C_HtmlWriter(source, request).Result().written);
    }
    const auto summary = Testing::ReadHtmlSummary(dir / "report.html");
    ASSERT_TRUE(summary);
    const std::vector<std::string> expected = Words(peer.out);
    ASSERT_GT(expected.size(), 50U);
    std::map<std::string, int> counts;
    for (const std::string& word : expected) {
        ++counts[word];
    }
    for (const std::string& word : summary->words) {
        --counts[word];
    }
    for (const auto& [word, difference] : counts) {
        EXPECT_EQ(difference, 0) << word;
    }
    EXPECT_GE(Testing::WordSimilarity(expected, summary->words), 0.99);
}

} // namespace
} // namespace Vantrel::QST
