#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Vantrel;
using Lines = std::vector<std::string>;

class VerbLayoutTest : public ::testing::Test {
  protected:
    // Writes a PDF of a known layout (tests/fixtures/make-layout-pdf.py) and gives the lines a
    // reader should find; nullopt when Python or Ghostscript cannot make it.
    std::optional<Lines> MakeLayout(const std::string& kind) {
        const char* source = std::getenv("QST_SOURCE_DIR");
        if (source == nullptr) {
            return std::nullopt;
        }
        const fs::path script = fs::path(source) / "tests" / "fixtures" / "make-layout-pdf.py";
        const auto run = Testing::RunProgram({"python3", script.string(), kind, Pdf(kind)});
        if (!run.started || run.exitCode != 0) {
            return std::nullopt;
        }
        std::ifstream in(dir.Path() / (kind + ".txt"));
        Lines lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    [[nodiscard]] std::string Pdf(const std::string& kind) const {
        return (dir.Path() / (kind + ".pdf")).string();
    }

    Testing::TempDir dir;
};

// The words of the flow lines' texts, in order.
Lines FlowWords(const Lines& lines) {
    static const std::regex flowLine("^[0-9]+\t[0-9]+\t\"(.*)\"$");
    Lines words;
    for (const std::string& line : lines) {
        std::smatch match;
        if (!std::regex_match(line, match, flowLine)) {
            continue;
        }
        std::istringstream text(match[1].str());
        for (std::string word; text >> word;) {
            words.push_back(word);
        }
    }
    return words;
}

Lines Sorted(Lines words) {
    std::sort(words.begin(), words.end());
    return words;
}

// The words pdftotext finds in `pdf`, in its order; none when it fails.
Lines PeerWords(const std::string& pdf) {
    Lines words;
    const auto peer = Testing::RunLines({"pdftotext", pdf, "-"});
    for (const std::string& line : peer.value_or(Lines{})) {
        std::istringstream text(line);
        for (std::string word; text >> word;) {
            words.push_back(word);
        }
    }
    return words;
}

TEST_F(VerbLayoutTest, TablesComeOutRowByRowInTheirColumns) {
    for (const std::string kind : {"table-unruled", "table-ruled"}) {
        SCOPED_TRACE(kind);
        const auto expected = MakeLayout(kind);
        if (!expected) {
            GTEST_SKIP() << "python3 or Ghostscript is not available";
        }
        const auto lines = Testing::RunProbeLines({"layout", Pdf(kind), "--grid"});
        ASSERT_TRUE(lines.has_value());
        Lines withHeader{"page 1"};
        withHeader.insert(withHeader.end(), expected->begin(), expected->end());
        EXPECT_EQ(*lines, withHeader);

        // pdftotext's own layout mode finds the same cells (split at runs of blanks).
        const auto peer = Testing::RunLines({"pdftotext", "-layout", Pdf(kind), "-"});
        if (!peer) {
            continue;
        }
        Lines peerRows;
        for (const std::string& row : *peer) {
            const std::string cells = std::regex_replace(row, std::regex(" {2,}"), "\t");
            if (!cells.empty() && cells != "\f") {
                peerRows.push_back(cells);
            }
        }
        EXPECT_EQ(peerRows, *expected);
    }
}

TEST_F(VerbLayoutTest, NewspaperColumnsAreReadColumnByColumn) {
    for (const std::string kind : {"columns2", "columns3"}) {
        SCOPED_TRACE(kind);
        const auto expected = MakeLayout(kind);
        if (!expected) {
            GTEST_SKIP() << "python3 or Ghostscript is not available";
        }
        const auto lines = Testing::RunProbeLines({"layout", Pdf(kind), "--flow"});
        ASSERT_TRUE(lines.has_value());
        ASSERT_FALSE(lines->empty());
        EXPECT_EQ(lines->front(), "page 1");
        // The document's own order: the heading across the columns first, each column from top
        // to bottom, the footer in the bottom margin last.
        const Lines words = FlowWords(*lines);
        EXPECT_EQ(words, *expected);
        // The heading and the footer stand outside every section, the columns inside one.
        EXPECT_EQ(lines->at(1).substr(0, 4), "0\t1\t");
        EXPECT_EQ(lines->back().substr(0, 4), "0\t1\t");
        EXPECT_TRUE(std::any_of(lines->begin(), lines->end(), [](const std::string& line) {
            return line.rfind("1\t2\t", 0) == 0;
        }));

        // pdftotext finds the same words.
        if (Testing::PeerAvailable("pdftotext")) {
            EXPECT_EQ(Sorted(PeerWords(Pdf(kind))), Sorted(words));
        }
    }
}

// The layout verb's flow lines for `pdf`, once their words have been checked: in the expected
// order but for a word in a hundred, and the words pdftotext finds. Empty when the probe fails.
Lines ExpectFlowInOrder(const std::string& pdf, const Lines& expected) {
    const auto lines = Testing::RunProbeLines({"layout", pdf, "--flow"});
    if (!lines) {
        ADD_FAILURE() << "layout --flow failed";
        return {};
    }
    const Lines words = FlowWords(*lines);
    EXPECT_GE(Testing::WordSimilarity(words, expected), 0.99);
    if (Testing::PeerAvailable("pdftotext")) {
        EXPECT_EQ(Sorted(PeerWords(pdf)), Sorted(words));
    }
    return *lines;
}

// Pages of three and four newspaper columns, justified (wide word gaps) and ragged, with gaps of
// 0.5 to 1.5 cm, with and without a heading across them, a running header and a footer, a
// picture or a table across two of three columns: read column by column (issue: reading order
// on pages of three and more columns). Ghostscript sets the pages
// (tests/fixtures/layout_newspaper.py).
TEST_F(VerbLayoutTest, PagesOfThreeAndFourColumnsAreReadColumnByColumn) {
    for (const std::string kind :
         {"news-3-0.5-ragged", "news-3-0.8-justified-furniture", "news-3-1.5-justified-furniture",
          "news-4-0.5-ragged-furniture", "news-4-0.8-justified", "news-4-1.5-ragged",
          "news-3-0.8-justified-picture", "news-3-0.8-justified-table"}) {
        SCOPED_TRACE(kind);
        const auto expected = MakeLayout(kind);
        if (!expected) {
            GTEST_SKIP() << "python3 or Ghostscript is not available";
        }
        const Lines lines = ExpectFlowInOrder(Pdf(kind), *expected);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("1\t3\t", 0) == 0;
        })) << "a section of three columns or more";
    }
}

// The same pages as LibreOffice prints them: a column section per page, three pages, 11-point
// Liberation Serif (tests/fixtures/make-columns-fodt.py). One LibreOffice run with a private
// profile converts them all.
TEST_F(VerbLayoutTest, LibreOfficeReportsInColumnsAreReadColumnByColumn) {
    const char* source = std::getenv("QST_SOURCE_DIR");
    if (source == nullptr || !Testing::PeerAvailable("soffice")) {
        GTEST_SKIP() << "LibreOffice is not available";
    }
    const std::vector<std::string> kinds{"lo-2-0.8-justified-furniture",
                                         "lo-3-0.5-justified",
                                         "lo-3-0.8-justified-furniture",
                                         "lo-3-0.8-ragged-furniture",
                                         "lo-3-1.5-justified-furniture",
                                         "lo-4-0.5-justified-furniture",
                                         "lo-4-0.8-ragged",
                                         "lo-4-1.5-justified-furniture"};
    const fs::path script = fs::path(source) / "tests" / "fixtures" / "make-columns-fodt.py";
    std::vector<std::string> convert{"soffice",
                                     "-env:UserInstallation=file://" +
                                         (dir.Path() / "profile").string(),
                                     "--headless",
                                     "--convert-to",
                                     "pdf",
                                     "--outdir",
                                     dir.Path().string()};
    for (const std::string& kind : kinds) {
        const std::string fodt = (dir.Path() / (kind + ".fodt")).string();
        const auto made = Testing::RunProgram({"python3", script.string(), kind, fodt});
        ASSERT_TRUE(made.started && made.exitCode == 0) << kind;
        convert.push_back(fodt);
    }
    const auto converted = Testing::RunProgram(convert);
    ASSERT_TRUE(converted.started && converted.exitCode == 0);
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        std::ifstream in(dir.Path() / (kind + ".txt"));
        Lines expected;
        for (std::string word; in >> word;) {
            expected.push_back(word);
        }
        ExpectFlowInOrder(Pdf(kind), expected);
    }
}

// A document of three pages, each showing its number.
void ThreePages(const fs::path& file) {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 >>");
    const int font = 9;
    for (int page = 1; page <= 3; ++page) {
        pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font "
                      "<< /F1 " +
                      std::to_string(font) + " 0 R >> >> /Contents " +
                      std::to_string(2 * page + 2) + " 0 R >>");
        pdf.AddStream("", "BT /F1 12 Tf 20 150 Td (Page" + std::to_string(page) + ") Tj ET");
    }
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(file);
}

TEST_F(VerbLayoutTest, PagesOfTheRangeEachUnderTheirHeader) {
    const fs::path file = dir.Path() / "three.pdf";
    ThreePages(file);
    struct Case {
        std::vector<std::string> options;
        Lines lines;
    };
    const Case cases[] = {
        {{"--grid"}, {"page 1", "Page1", "page 2", "Page2", "page 3", "Page3"}},
        {{"--pages", "3,1", "--grid"}, {"page 1", "Page1", "page 3", "Page3"}},
        {{"--flow", "--pages", "2-3"}, {"page 2", "0\t1\t\"Page2\"", "page 3", "0\t1\t\"Page3\""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"layout", file.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(args.back());
        const auto lines = Testing::RunProbeLines(args);
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(*lines, c.lines);
    }
}

TEST_F(VerbLayoutTest, BadArgumentsFail) {
    const fs::path file = dir.Path() / "three.pdf";
    ThreePages(file);
    const std::vector<Testing::ProbeUsageCase> cases{
        {"NoArguments", {"layout"}, 2},
        {"NoKind", {"layout", file.string()}, 2},
        {"BothKinds", {"layout", file.string(), "--flow", "--grid"}, 2},
        {"NoFile", {"layout", "--grid"}, 2},
        {"RangeMissing", {"layout", file.string(), "--grid", "--pages"}, 2},
        {"BadRange", {"layout", file.string(), "--grid", "--pages", "2-1"}, 2},
        {"PageBeyondTheDocument", {"layout", file.string(), "--grid", "--pages", "1-4"}, 2},
        {"UnknownOption", {"layout", file.string(), "--grid", "--cells"}, 2},
        {"NoSuchFile", {"layout", (dir.Path() / "absent.pdf").string(), "--grid"}, 3},
    };
    Testing::ExpectUsageFailures(cases);
}

} // namespace
