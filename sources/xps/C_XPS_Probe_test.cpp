#include "sources/xps/S_XPS_Font.h"
#include "sources/xps/testing/XpsFixture.h"
#include "tests/fixtures/CorpusManifest.h"
#include "tests/fixtures/CorpusPageBudget.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sstream>

// End to end through the probe: XPS files of the corpus and packages made here are opened by
// their content, drawn like xpstopng draws them, read for the same words as pdftotext finds in
// xpstopdf's output, and converted to RTF that LibreOffice opens with those words.
namespace Vantrel::Testing {
namespace {

namespace fs = std::filesystem;

// The budget of the pages made here: anti-aliased glyph edges of two renderers over a whole
// page (a corpus page has its own budget in page-budgets.tsv). Measured at 0.0002 to 0.0005,
// while a blank page scores 0.0013 to 0.0040 against them: the budget must fail a blank page.
constexpr double kFixturePageBudget = 0.001;
constexpr double kWordsInOrder = 0.99;

// The word-order similarity a file reaches where pdftotext reads it otherwise than it reads.
// The Arabic page of the corpus: pdftotext splits the connected word "السريع" at the gaps
// between its glyphs into three, and reads every line of a page whose characters are mostly
// right-to-left as right-to-left, the English sentence "The البني fox" (a line starting and
// ending at the left-to-right side) as "fox البني The"; every other word is in its order.
double WordsInOrderFor(const fs::path& file) {
    return file.filename() == "tika__testXPS_various.xps" ? 0.66 : kWordsInOrder;
}

// The texts of `items --all` lines ("\"text\" x y ..."), joined.
std::string ItemTexts(const std::string& listing) {
    std::string text;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const std::size_t open = line.find('"');
        const std::size_t close = line.rfind('"');
        if (open != std::string::npos && close > open) {
            text += line.substr(open + 1, close - open - 1) + "\n";
        }
    }
    return text;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A two-page package of plain text in an embedded (obfuscated) face.
fs::path MakeTextPackage(const TempDir& dir) {
    const std::string guid = "1F2E3D4C-5B6A-7988-A7B6-C5D4E3F2A1B0";
    std::string font = ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const std::string part = "Resources/" + guid + ".odttf";
    EXPECT_TRUE(QST::DeobfuscateXpsFont(
        part, std::span(reinterpret_cast<std::uint8_t*>(font.data()), font.size())));
    const auto run = [&](int y, const std::string& text) {
        return "<Glyphs Fill=\"#FF000000\" FontUri=\"/" + part +
               "\" FontRenderingEmSize=\"14\" OriginX=\"72\" OriginY=\"" + std::to_string(y) +
               "\" UnicodeString=\"" + text + "\"/>";
    };
    const std::string page1 = FixedPage(816, 1056,
                                        run(100, "Quarterly report of the northern office") +
                                            run(130, "Revenue grew by twelve percent this year") +
                                            run(160, "while costs stayed close to the plan."));
    const std::string page2 = FixedPage(816, 1056,
                                        run(100, "Second page with a short closing note") +
                                            run(130, "signed by the board of directors."));
    WriteXpsFolder(dir / "parts", {page1, page2}, {{part, font}});
    const fs::path package = dir / "report.xps";
    EXPECT_TRUE(ZipFolder(dir / "parts", package));
    return package;
}

// A page of right-to-left paragraphs (Hebrew in DejaVu Sans): runs of BidiLevel 1 drawn
// leftwards from their origins at the right, and left-to-right runs (a number, a Latin word) of
// level 2 inside them, a blank's width apart. The lines as they are read, and as pdftotext reads
// xpstopdf's output.
constexpr const char* kRightToLeftLines[] = {
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D 2026", // שלום עולם 2026
    "(\xD7\x98\xD7\x95\xD7\x91)",                                             // (טוב)
    "\xD7\xA1\xD7\xA4\xD7\xA8 Quillstone \xD7\x97\xD7\x93\xD7\xA9", // ספר Quillstone חדש
};

fs::path MakeRightToLeftPackage(const TempDir& dir) {
    const std::string part = "Resources/DejaVuSans.ttf";
    const auto run = [&](int level, int x, int y, const std::string& text) {
        return "<Glyphs Fill=\"#FF000000\" FontUri=\"/" + part +
               "\" FontRenderingEmSize=\"14\" BidiLevel=\"" + std::to_string(level) +
               "\" OriginX=\"" + std::to_string(x) + "\" OriginY=\"" + std::to_string(y) +
               "\" UnicodeString=\"" + text + "\"/>";
    };
    const std::string shalomOlam =
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
    const std::string page = FixedPage(
        816, 1056,
        run(1, 700, 100, shalomOlam) + run(2, 594, 100, "2026") +
            run(1, 700, 130, kRightToLeftLines[1]) + run(1, 700, 160, "\xD7\xA1\xD7\xA4\xD7\xA8") +
            run(2, 599, 160, "Quillstone") + run(1, 594, 160, "\xD7\x97\xD7\x93\xD7\xA9"));
    WriteXpsFolder(dir / "rtl-parts", {page},
                   {{part, ReadAll("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}});
    const fs::path package = dir / "rtl.xps";
    EXPECT_TRUE(ZipFolder(dir / "rtl-parts", package));
    return package;
}

// The file a comparison reads: a package made in `dir`, or the corpus file; nullopt when the
// corpus does not hold it.
std::optional<fs::path> PeerComparedFile(const std::string& name, const TempDir& dir) {
    if (name == "report.xps") {
        return MakeTextPackage(dir);
    }
    if (name == "rtl.xps") {
        return MakeRightToLeftPackage(dir);
    }
    const auto corpus = CorpusFolder("xps");
    if (!corpus || !fs::exists(*corpus / name)) {
        return std::nullopt;
    }
    return *corpus / name;
}

TEST(CXPSProbeTest, RightToLeftRunsReadInLogicalOrder) {
    TempDir dir;
    const ProgramRun items = RunProbe({"items", "--all", MakeRightToLeftPackage(dir).string()});
    ASSERT_EQ(items.exitCode, 0) << items.err;
    std::string lines;
    for (const char* line : kRightToLeftLines) {
        lines += std::string(line) + "\n";
    }
    EXPECT_EQ(WordsWithoutDirectionMarks(ItemTexts(items.out)), WordsWithoutDirectionMarks(lines));
}

// The Arabic page of the corpus against its ground truth, where pdftotext cannot serve: the
// English sentence with an Arabic word, and the Arabic line in the order its runs are marked up.
TEST(CXPSProbeTest, ArabicCorpusPageReadsAsItsTextHoldsIt) {
    const auto corpus = CorpusFolder("xps");
    if (!corpus || !fs::exists(*corpus / "tika__testXPS_various.xps")) {
        GTEST_SKIP() << "corpus missing";
    }
    const ProgramRun items =
        RunProbe({"items", "--all", (*corpus / "tika__testXPS_various.xps").string()});
    ASSERT_EQ(items.exitCode, 0) << items.err;
    const std::vector<std::string> words = WordsWithoutDirectionMarks(ItemTexts(items.out));
    for (const std::vector<std::string>& phrase : std::vector<std::vector<std::string>>{
             {"The", "البني", "fox"}, {"لثعلب", "البني", "السريع"}}) {
        EXPECT_NE(std::search(words.begin(), words.end(), phrase.begin(), phrase.end()),
                  words.end())
            << phrase[0] << " " << phrase[1] << " " << phrase[2] << "\n"
            << items.out;
    }
}

// One file a test, so that a parallel run spreads them: its pages drawn as xpstopng draws
// them, its words as pdftotext reads xpstopdf's output, and its RTF read by LibreOffice with
// those words.
class CXPSProbePeerTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CXPSProbePeerTest, PagesTextAndRtfMatchThePeers) {
    for (const char* peer : {"xpstopng", "xpstopdf", "pdftotext", "python3"}) {
        if (!PeerAvailable(peer)) {
            GTEST_SKIP() << peer << " missing";
        }
    }
    TempDir dir;
    const std::optional<fs::path> found = PeerComparedFile(GetParam(), dir);
    if (!found) {
        GTEST_SKIP() << "corpus missing";
    }
    const fs::path& file = *found;
    SCOPED_TRACE(file.string());
    const fs::path pdf = dir / "peer.pdf";
    if (RunProgram({"xpstopdf", file.string(), pdf.string()}).exitCode != 0) {
        // The peers cannot read it (a ZIP whose sizes are only in data descriptors or in
        // ZIP64 fields): ours opens it or fails it with its message, and nothing is compared.
        const ProgramRun ours = RunProbe({"info", file.string()});
        EXPECT_TRUE(ours.exitCode == 0 || ours.exitCode == 3) << ours.out << ours.err;
        RecordProperty(file.filename().string(), "unreadable by the peers");
        return;
    }
    const ProgramRun info = RunProbe({"info", file.string()});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const int pages = std::stoi(info.out.substr(info.out.find(' ') + 1));
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const fs::path ours = dir / "ours.png";
        const fs::path peerBase = dir / "peer";
        ASSERT_EQ(
            RunProbe({"render", file.string(), std::to_string(page), "96", ours.string()}).exitCode,
            0);
        ASSERT_EQ(RunProgram({"xpstopng", "-r", "96", "-f", std::to_string(page), "-l",
                              std::to_string(page), file.string(), peerBase.string()})
                      .exitCode,
                  0);
        const auto ourImage = ReadPng(ours);
        const auto peerImage = ReadPng(peerBase.string() + "-" + std::to_string(page) + ".png");
        ASSERT_TRUE(ourImage && peerImage);
        const std::string relative = "xps/" + file.filename().string();
        if (file.parent_path() == CorpusFolder("xps")) {
            if (KnownGapOf(relative).empty()) {
                ExpectCorpusPageWithinItsBudget(relative, page, *ourImage, *peerImage);
            }
        } else {
            const PageBudgetResult r =
                ComparePageWithBudget(*ourImage, *peerImage, kFixturePageBudget);
            EXPECT_TRUE(r.Met()) << r.Describe();
        }
    }
    const ProgramRun items = RunProbe({"items", "--all", file.string()});
    ASSERT_EQ(items.exitCode, 0) << items.err;
    const auto text = RunPeer({"pdftotext", "-enc", "UTF-8", pdf.string(), "-"});
    ASSERT_TRUE(text);
    const std::string peerText(text->begin(), text->end());
    const std::vector<std::string> expected = WordsWithoutDirectionMarks(peerText);
    const double similarity =
        WordSimilarity(WordsWithoutDirectionMarks(ItemTexts(items.out)), expected);
    RecordProperty(file.filename().string() + ":words", std::to_string(similarity));
    EXPECT_GE(similarity, WordsInOrderFor(file));
    const fs::path rtf = dir / "doc.rtf";
    const ProgramRun convert = RunProbe({"convert", file.string(), rtf.string()});
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    if (!LibreOfficeAvailable()) {
        GTEST_SKIP() << "LibreOffice missing";
    }
    fs::create_directory(dir / "txt");
    const auto office =
        ConvertWithLibreOffice({rtf}, "txt:Text", dir / "txt", std::chrono::seconds(600));
    ASSERT_TRUE(office.finished) << office.log;
    const std::string txt = ReadAll(dir / "txt" / "doc.txt");
    const double rtfSimilarity = WordSimilarity(WordsWithoutDirectionMarks(txt), expected);
    RecordProperty(file.filename().string() + ":rtf-words", std::to_string(rtfSimilarity));
    EXPECT_GE(rtfSimilarity, WordsInOrderFor(file));
}

INSTANTIATE_TEST_SUITE_P(Files,
                         CXPSProbePeerTest,
                         // The corpus's XPS documents and the two packages made here.
                         ::testing::Values("tika__testPPT.xps",
                                           "tika__testXPSWithDataDescriptor.xps",
                                           "tika__testXPS_various.xps",
                                           "tika__test_text.xps",
                                           "report.xps",
                                           "rtl.xps"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

} // namespace
} // namespace Vantrel::Testing
