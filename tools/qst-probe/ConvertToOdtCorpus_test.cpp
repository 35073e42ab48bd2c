#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

namespace Vantrel::Probe {
namespace {

using Testing::RunProgram;

// Seconds one document's conversion may take before it counts as a hang.
constexpr const char* kSecondsPerFile = "120";
// Documents whose first pages give pdftotext fewer words hold too little text to compare.
constexpr std::size_t kMinWords = 20;
constexpr int kMaxPages = 2;

// The words of a UTF-8 text: no-break spaces separate words as blanks do (pdftotext writes
// them as blanks), and the direction marks that pdftotext puts around right-to-left runs are
// left out.
std::vector<std::string> WordsOf(std::string text) {
    for (const std::string_view mark :
         {"\xC2\xA0", "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xAA", "\xE2\x80\xAB",
          "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE"}) {
        const std::string replacement = mark == "\xC2\xA0" ? " " : "";
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + replacement.size())) {
            text.replace(at, mark.size(), replacement);
        }
    }
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The share of `source`'s words (counted with their repeats) that `ours` holds, in any order.
double WordShare(const std::vector<std::string>& source, const std::vector<std::string>& ours) {
    std::map<std::string, std::int64_t> left;
    for (const std::string& word : ours) {
        ++left[word];
    }
    std::size_t found = 0;
    for (const std::string& word : source) {
        if (left[word]-- > 0) {
            ++found;
        }
    }
    return source.empty() ? 1.0 : static_cast<double>(found) / static_cast<double>(source.size());
}

// Text with control characters is glyph codes read as text (a font without a Unicode map),
// which XML and our text leave out: nothing to compare.
bool HasControls(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f';
    });
}

int PageCount(const std::filesystem::path& pdf) {
    const auto info = RunProgram({"pdfinfo", pdf.string()});
    std::istringstream lines(info.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Pages:", 0) == 0) {
            return std::stoi(line.substr(6));
        }
    }
    return 0;
}

// LibreOffice starts its text export with a byte-order mark.
std::string ReadWithoutByteOrderMark(const std::filesystem::path& file) {
    std::string text = Testing::ReadTextFile(file);
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

// The text documents of one corpus folder (their first pages; documents whose text is glyph
// codes are left out) converted to OpenDocument text by the Standard method: each conversion
// ends as the manifest says the document must, and LibreOffice's text export of each document
// written holds the words that pdftotext reads on the same pages. Prints, per document and for
// all words together, the share of pdftotext's words found and the word-order similarity
// against pdftotext's order. LibreOffice's text export leaves out text frames (lines at a
// page's foot), and pdftotext's order is its own reading of tables and columns, so the order
// figure is reported, not required. One test a folder, each starting LibreOffice once for its
// folder's documents, so that a parallel run spreads them.
class ConvertToOdtCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ConvertToOdtCorpusTest, TextDocumentsKeepTheirWordsInOrder) {
    const std::vector<Testing::CorpusDocument> documents =
        Testing::CorpusDocumentsIn(GetParam(), {".pdf"});
    if (documents.empty() || !Testing::PeerAvailable("pdftotext") ||
        !Testing::PeerAvailable("timeout")) {
        GTEST_SKIP() << "no corpus beside the source tree, or no pdftotext";
    }
    const Testing::TempDir dir;
    std::vector<std::filesystem::path> written;
    std::vector<std::filesystem::path> sourceOf;
    std::vector<std::vector<std::string>> expected;
    for (std::size_t k = 0; k < documents.size(); ++k) {
        const Testing::CorpusDocument& document = documents[k];
        if (document.outcome != Testing::CorpusOutcome::Opens) {
            continue;
        }
        const std::string last = std::to_string(std::min(PageCount(document.path), kMaxPages));
        const auto text = RunProgram(
            {"pdftotext", "-f", "1", "-l", last, "-enc", "UTF-8", document.path.string(), "-"});
        std::vector<std::string> words = WordsOf(text.out);
        if (text.exitCode != 0 || words.size() < kMinWords || HasControls(text.out)) {
            continue;
        }
        SCOPED_TRACE(document.relative);
        const std::filesystem::path out = dir / ("doc" + std::to_string(k) + ".odt");
        const auto run =
            RunProgram({"timeout", kSecondsPerFile, Testing::ProbeProgram().string(), "convert",
                        document.path.string(), out.string(), "--pages", "1-" + last});
        Testing::ExpectCorpusOutcome(document, run);
        if (run.exitCode == 0) {
            written.push_back(out);
            sourceOf.push_back(document.path);
            expected.push_back(std::move(words));
        }
    }
    if (written.empty()) {
        GTEST_SKIP() << "no text document in " << GetParam();
    }
    ASSERT_TRUE(Testing::LibreOfficeAvailable());
    const auto office =
        Testing::ConvertWithLibreOffice(written, "txt:Text", dir.Path(), std::chrono::seconds(300));
    ASSERT_TRUE(office.finished) << office.log;
    double foundWords = 0.0;
    double orderWeighted = 0.0;
    std::size_t total = 0;
    std::cout << "found  order  words  document\n" << std::fixed << std::setprecision(3);
    for (std::size_t k = 0; k < written.size(); ++k) {
        const std::filesystem::path txt =
            std::filesystem::path(written[k]).replace_extension(".txt");
        const std::vector<std::string> ours = WordsOf(ReadWithoutByteOrderMark(txt));
        const double share = WordShare(expected[k], ours);
        const double order = Testing::WordSimilarity(expected[k], ours);
        std::cout << share << "  " << order << "  " << expected[k].size() << "  "
                  << sourceOf[k].filename().string() << '\n';
        const auto n = static_cast<double>(expected[k].size());
        foundWords += share * n;
        orderWeighted += order * n;
        total += expected[k].size();
        EXPECT_GE(share, 0.9) << sourceOf[k];
    }
    std::cout << "all " << total << " words: found " << foundWords / static_cast<double>(total)
              << ", order " << orderWeighted / static_cast<double>(total) << '\n';
}

// The folders of text documents: the others hold pictures, broken files or encryption.
INSTANTIATE_TEST_SUITE_P(Corpus,
                         ConvertToOdtCorpusTest,
                         ::testing::Values("multi-column",
                                           "type1",
                                           "truetype",
                                           "cff",
                                           "type3",
                                           "cid-cjk",
                                           "no-tounicode",
                                           "links",
                                           "outlines",
                                           "tables",
                                           "objstm",
                                           "incremental",
                                           "large"),
                         Testing::CorpusFolderParamName);

} // namespace
} // namespace Vantrel::Probe
