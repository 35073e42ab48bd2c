#include "sources/xps/S_XPS_Font.h"
#include "sources/xps/testing/XpsFixture.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

// End to end through the probe: XPS files of the corpus and packages made here are opened by
// their content, drawn like xpstopng draws them, read for the same words as pdftotext finds in
// xpstopdf's output, and converted to RTF that LibreOffice opens with those words.
namespace Vantrel::Testing {
namespace {

namespace fs = std::filesystem;

// The budget of corpus pages: anti-aliased glyph edges of two renderers over a whole page.
constexpr double kCorpusPageBudget = 0.05;
constexpr double kWordsInOrder = 0.99;
constexpr double kRightToLeftWords = 0.4;

// The words of a text, without a byte-order mark and the invisible direction marks (U+200E,
// U+200F, U+202A to U+202E) that pdftotext puts around right-to-left words.
std::vector<std::string> Words(std::string text) {
    for (const std::string mark :
         {"\xEF\xBB\xBF", "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA", "\xE2\x80\xAB",
          "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE"}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), " ");
        }
    }
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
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

std::vector<fs::path> XpsFiles(const TempDir& dir) {
    std::vector<fs::path> files;
    if (const auto corpus = CorpusFolder("xps")) {
        for (const auto& entry : fs::directory_iterator(*corpus)) {
            if (entry.path().extension() == ".xps") {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    files.push_back(MakeTextPackage(dir));
    return files;
}

TEST(CXPSProbeTest, PagesTextAndRtfMatchThePeers) {
    for (const char* peer : {"xpstopng", "xpstopdf", "pdftotext", "python3"}) {
        if (!PeerAvailable(peer)) {
            GTEST_SKIP() << peer << " missing";
        }
    }
    TempDir dir;
    std::vector<fs::path> rtfs;
    struct PeerWords {
        std::vector<std::string> words;
        bool rightToLeft = false;
    };
    std::vector<PeerWords> rtfWords;
    const std::vector<fs::path> files = XpsFiles(dir);
    for (std::size_t k = 0; k < files.size(); ++k) {
        const fs::path& file = files[k];
        SCOPED_TRACE(file.string());
        const fs::path pdf = dir / ("peer" + std::to_string(k) + ".pdf");
        if (RunProgram({"xpstopdf", file.string(), pdf.string()}).exitCode != 0) {
            // The peers cannot read it either (a ZIP whose sizes are only in data descriptors).
            const ProgramRun ours = RunProbe({"info", file.string()});
            EXPECT_EQ(ours.exitCode, 3) << ours.out;
            RecordProperty(file.filename().string(), "unreadable by the peers");
            continue;
        }
        const ProgramRun info = RunProbe({"info", file.string()});
        ASSERT_EQ(info.exitCode, 0) << info.err;
        const int pages = std::stoi(info.out.substr(info.out.find(' ') + 1));
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const fs::path ours = dir / "ours.png";
            const fs::path peerBase = dir / "peer";
            ASSERT_EQ(RunProbe({"render", file.string(), std::to_string(page), "96", ours.string()})
                          .exitCode,
                      0);
            ASSERT_EQ(RunProgram({"xpstopng", "-r", "96", "-f", std::to_string(page), "-l",
                                  std::to_string(page), file.string(), peerBase.string()})
                          .exitCode,
                      0);
            const auto r =
                CompareImages(ours, peerBase.string() + "-" + std::to_string(page) + ".png");
            ASSERT_TRUE(r.comparable) << r.error;
            EXPECT_LE(r.differingShare, kCorpusPageBudget);
            RecordProperty(file.filename().string() + ":" + std::to_string(page),
                           std::to_string(r.differingShare));
        }
        const ProgramRun items = RunProbe({"items", "--all", file.string()});
        ASSERT_EQ(items.exitCode, 0) << items.err;
        const auto text = RunPeer({"pdftotext", "-enc", "UTF-8", pdf.string(), "-"});
        ASSERT_TRUE(text);
        const std::string peerText(text->begin(), text->end());
        const std::vector<std::string> expected = Words(peerText);
        const double similarity = WordSimilarity(Words(ItemTexts(items.out)), expected);
        RecordProperty(file.filename().string() + ":words", std::to_string(similarity));
        // Lines holding right-to-left runs (pdftotext marks them with U+202B) are read left to
        // right by the page model, run by run, so their word order differs from the logical
        // order pdftotext gives; each run's own characters are in logical order.
        const bool rightToLeft = peerText.find("\xE2\x80\xAB") != std::string::npos;
        EXPECT_GE(similarity, rightToLeft ? kRightToLeftWords : kWordsInOrder);
        const fs::path rtf = dir / ("doc" + std::to_string(k) + ".rtf");
        const ProgramRun convert = RunProbe({"convert", file.string(), rtf.string()});
        ASSERT_EQ(convert.exitCode, 0) << convert.err;
        rtfs.push_back(rtf);
        rtfWords.push_back({expected, rightToLeft});
    }
    if (!LibreOfficeAvailable()) {
        GTEST_SKIP() << "LibreOffice missing";
    }
    fs::create_directory(dir / "txt");
    const auto office =
        ConvertWithLibreOffice(rtfs, "txt:Text", dir / "txt", std::chrono::seconds(600));
    ASSERT_TRUE(office.finished) << office.log;
    for (std::size_t i = 0; i < rtfs.size(); ++i) {
        SCOPED_TRACE(rtfs[i].string());
        const std::string txt = ReadAll(dir / "txt" / rtfs[i].stem().concat(".txt"));
        const double similarity = WordSimilarity(Words(txt), rtfWords[i].words);
        RecordProperty(rtfs[i].filename().string() + ":rtf-words", std::to_string(similarity));
        EXPECT_GE(similarity, rtfWords[i].rightToLeft ? kRightToLeftWords : kWordsInOrder);
    }
}

} // namespace
} // namespace Vantrel::Testing
