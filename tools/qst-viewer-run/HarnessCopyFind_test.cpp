// Copy and Find through the harness: the clipboard's text against the known text and against
// the text export, and every match of a search table against an oracle built from an outside
// reader's text of each page.
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"

#include <QString>

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace Vantrel::Testing {
namespace {

// One line of text shown at (x, y) in points from the page's bottom-left corner.
struct PlacedLine {
    double x;
    double y;
    std::string text; // WinAnsi
};

// Letter pages of Helvetica 11 lines.
void WriteLinesPdf(const std::filesystem::path& file,
                   const std::vector<std::vector<PlacedLine>>& pages) {
    // Objects are numbered in the order they are added: 1 is the catalog, 2 the page tree, 3 the
    // font, and page i takes 4 + 2i with its content stream at 5 + 2i. The references written
    // below rely on this order, so an object added in between breaks them.
    PdfBuilder pdf;
    const int count = static_cast<int>(pages.size());
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < count; ++i) {
        // The page numbers are worked out before the pages exist: two pages give "4 0 R 6 0 R ".
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    }
    pdf.AddObject("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                  "/Encoding /WinAnsiEncoding >>");
    for (const auto& lines : pages) {
        // An empty object holds the page's number, and the stream added after it gets the next
        // one, so the page can name its contents before they are added.
        const int contents = pdf.AddObject("") + 1;
        std::ostringstream content;
        content << "BT /F1 11 Tf ";
        for (const PlacedLine& line : lines) {
            // Tm sets the whole text matrix, so x and y count from the page's corner and not from
            // the line before. The text goes into a PDF string unescaped: it must have no
            // backslash and no unbalanced parenthesis.
            content << "1 0 0 1 " << line.x << ' ' << line.y << " Tm (" << line.text << ") Tj ";
        }
        content << "ET";
        pdf.SetObject(contents - 1, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                                    "/Resources << /Font << /F1 3 0 R >> >> /Contents " +
                                        std::to_string(contents) + " 0 R >>");
        pdf.AddStream("", content.str());
    }
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(file);
}

// Splits at any run of blanks or line breaks, so texts that differ only in spacing or line ends
// give equal lists.
std::vector<std::string> WordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// 2 x the longest common subsequence of the word lists / their lengths added.
double WordSimilarity(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    // After each word of a, row[j] is the longest common subsequence of a's words so far and b's
    // first j words. "a b c" against "a c" ends with 2, which gives 2 x 2 / 5 = 0.8.
    std::vector<std::size_t> row(b.size() + 1, 0);
    for (const std::string& word : a) {
        std::size_t diagonal = 0;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // row[j] still holds the previous word's value here; it is kept because it becomes the
            // diagonal of the next column once row[j] is overwritten.
            const std::size_t up = row[j];
            row[j] = word == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = up;
        }
    }
    // Two empty lists count as equal, which also avoids dividing zero by zero.
    return a.empty() && b.empty() ? 1.0
                                  : 2.0 * static_cast<double>(row[b.size()]) /
                                        static_cast<double>(a.size() + b.size());
}

// The text between the harness's clipboard lines.
std::string ClipboardOf(const std::string& out) {
    const std::string begin = "clipboard-begin\n";
    const std::size_t from = out.find(begin);
    const std::size_t to = out.find("clipboard-end\n");
    if (from == std::string::npos || to == std::string::npos || to < from) {
        // Not an empty string, so a run that printed no clipboard lines cannot pass for one whose
        // clipboard was empty.
        return "<no clipboard lines>";
    }
    return out.substr(from + begin.size(), to - from - begin.size());
}

// Runs the built harness as a separate process, with its registry directory inside the test's own
// temporary directory and Qt on the offscreen platform, so no display is needed.
class HarnessCopyFindTest : public ::testing::Test {
  protected:
    ProgramRun Harness(std::vector<std::string> args) {
        args.insert(args.begin(), BuiltProgram("qst-viewer-run").string());
        return RunProgram(args);
    }
    // Must stay declared before registry, whose initializer uses it.
    TempDir dir;
    ScopedEnv registry{"QST_REGISTRY_DIR", (dir / "registry").string()};
    ScopedEnv platform{"QT_QPA_PLATFORM", std::string("offscreen")};
};

const char* const kSentences[] = {
    "The quick brown fox jumps over the lazy dog near the river bank.",
    "Every good boy deserves fudge, said the music teacher once more.",
    "A journey of a thousand miles begins with a single small step.",
    "Pack my box with five dozen liquor jugs before the night ends.",
    "How vexingly quick daft zebras jump across the open field today.",
};

TEST_F(HarnessCopyFindTest, CopyOfAOneColumnPageGivesItsWordsInOrder) {
    std::vector<PlacedLine> lines;
    std::string known;
    for (int i = 0; i < 40; ++i) {
        const std::string text = std::to_string(i + 1) + ". " + kSentences[i % 5];
        // The 40 baselines run from y = 740 down to 740 - 16 x 39 = 116, so they all stay on the
        // 792 point page.
        lines.push_back({72, 740.0 - 16.0 * i, text});
        known += text + "\n";
    }
    const std::filesystem::path pdf = dir / "column.pdf";
    WriteLinesPdf(pdf, {lines});
    const ProgramRun run = Harness({"--open", pdf.string(), "--select-all", "--copy"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string copied = ClipboardOf(run.out);
    // The page has 512 words (64 in every five lines, numbers included), so up to ten may be
    // missing: 2 x 502 / 1014 is just over 0.99, and with eleven missing it falls below.
    EXPECT_GE(WordSimilarity(WordsOf(copied), WordsOf(known)), 0.99) << copied;
    // Nothing selected copies nothing.
    const ProgramRun none = Harness({"--open", pdf.string(), "--copy"});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(ClipboardOf(none.out), "");
}

TEST_F(HarnessCopyFindTest, CopyOfTwoColumnPagesIsTheirTextExport) {
    std::vector<std::vector<PlacedLine>> pages(2);
    for (int page = 0; page < 2; ++page) {
        for (int i = 0; i < 18; ++i) {
            // Cut to 40 characters below, so that the left column ends before the right one starts
            // at x = 330.
            const std::string left = "Left " + std::to_string(page + 1) + "." + std::to_string(i) +
                                     " " + kSentences[i % 5];
            pages[static_cast<std::size_t>(page)].push_back(
                {50, 720.0 - 14.0 * i, left.substr(0, 40)});
            // Both columns share their baselines, so reading straight across would mix them. The
            // sentences are C strings, so the 25 here takes the first 25 characters; with a
            // std::string it would skip them instead.
            pages[static_cast<std::size_t>(page)].push_back(
                {330, 720.0 - 14.0 * i,
                 "Right " + std::to_string(i) + " " + std::string(kSentences[(i + 2) % 5], 25)});
        }
    }
    const std::filesystem::path pdf = dir / "columns.pdf";
    WriteLinesPdf(pdf, pages);
    const ProgramRun run = Harness({"--open", pdf.string(), "--select-all", "--copy"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ProgramRun probe = RunProbe({"text", pdf.string(), (dir / "export.txt").string()});
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    std::string exported = ReadTextFile(dir / "export.txt");
    // A UTF-8 byte order mark belongs to the file and not to the text, so it is dropped before
    // comparing.
    if (exported.starts_with("\xEF\xBB\xBF")) {
        exported.erase(0, 3);
    }
    // ClipboardOf looks for the end line with its line break, which the added one supplies if the
    // output lacks it. Only as many bytes as the export has are compared, so a line break the
    // harness adds after the text does not matter.
    EXPECT_EQ(ClipboardOf(run.out + "\n").substr(0, exported.size()), exported);
    // An empty export would match any clipboard above; the last row of the right column shows that
    // it has text.
    EXPECT_NE(exported.find("Right 17"), std::string::npos);
}

// Each word of the table searched again and again from page 1: the pages of its matches in
// order and round again, against the matches counted in pdftotext's text of each page.
TEST_F(HarnessCopyFindTest, FindVisitsEveryMatchInOrderAndGoesRound) {
    // The page text is WinAnsi, where \351 is an e with an acute accent; the search table below is
    // UTF-8 and has the capital letter as \303\211.
    const std::vector<std::vector<std::string>> words = {
        {"alpha beta", "gamma"}, {"delta", "Alpha", "alphabet"}, {"epsilon"},
        {"omega", "beta gamma"}, {"zeta", "Caf\351 au lait"},    {"alpha", "theta"},
    };
    std::vector<std::vector<PlacedLine>> pages;
    for (const auto& lines : words) {
        std::vector<PlacedLine> page;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            page.push_back({72, 700.0 - 30.0 * static_cast<double>(i), lines[i]});
        }
        pages.push_back(page);
    }
    const std::filesystem::path pdf = dir / "search.pdf";
    WriteLinesPdf(pdf, pages);
    struct Search {
        std::string text;
        bool caseSensitive;
    };
    const std::vector<Search> table = {
        {"alpha", false},      {"Alpha", true},        {"omega", false},   {"OMEGA", false},
        {"beta gamma", false}, {"CAF\303\211", false}, {"nothing", false}, {"lpha", true},
    };
    for (const Search& search : table) {
        SCOPED_TRACE(search.text);
        // The oracle: the matches in each page's text as pdftotext reads it.
        std::vector<int> expected;
        const QString pattern = QString::fromUtf8(search.text);
        for (int page = 1; page <= static_cast<int>(pages.size()); ++page) {
            const ProgramRun text = RunProgram({"pdftotext", "-f", std::to_string(page), "-l",
                                                std::to_string(page), pdf.string(), "-"});
            ASSERT_EQ(text.exitCode, 0) << text.err;
            // Line breaks become single blanks, so a match may run over a line end: "beta gamma"
            // is found on page 1 across its two lines as well as on page 4.
            const QString pageText = QString::fromUtf8(text.out).simplified();
            const Qt::CaseSensitivity cs =
                search.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
            // Moving on by one character, not by the pattern's length, counts overlapping matches
            // too. "alpha" without case gives pages 1, 2, 2, 6.
            for (qsizetype at = pageText.indexOf(pattern, 0, cs); at >= 0;
                 at = pageText.indexOf(pattern, at + 1, cs)) {
                expected.push_back(page);
            }
        }
        std::vector<std::string> args = {"--open", pdf.string()};
        if (search.caseSensitive) {
            // Goes in before the searches, because steps run in command-line order.
            args.insert(args.end(), {"--command", "40004"});
        }
        // One search more than there are matches shows the return to the first: 1, 2, 2, 6, 1 for
        // "alpha". Without matches, a single search must report none.
        const std::size_t tries = expected.size() + 1;
        for (std::size_t i = 0; i < tries; ++i) {
            args.insert(args.end(), {"--find", search.text});
        }
        const ProgramRun run = Harness(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::string wanted;
        for (std::size_t i = 0; i < tries; ++i) {
            // The empty case comes first, as the remainder by a size of zero is undefined.
            wanted += expected.empty()
                          ? std::string("find: none\n")
                          : "find: page " + std::to_string(expected[i % expected.size()]) + "\n";
        }
        std::string found;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("find: ")) {
                found += line + "\n";
            }
        }
        EXPECT_EQ(found, wanted);
    }
}

} // namespace
} // namespace Vantrel::Testing
