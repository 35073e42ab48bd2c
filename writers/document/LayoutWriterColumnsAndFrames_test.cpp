/*
 * Checks the layout writer end to end on multi-column pages and on a page with header, footer and
 * turned text. The suite set-up makes the PDFs, converts each to RTF under one or more settings
 * and lets LibreOffice turn most of the RTF files into ODT or PDF. The tests then only compare
 * those stored results with the source pages, so they share one temporary directory and one map of
 * results and do not depend on each other's order.
 */
#include "convert/model/C_FixedPosSize_Document.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/RtfGroups.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "writers/document/C_LayoutDocumentWriter.h"
#include "writers/document/testing/OutputCheck.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sstream>

namespace Vantrel::Testing {

namespace {

using QST::S_LayoutWriterRequest;
using QST::S_LayoutWriterResult;

// A page with a running header, a heading over two columns of text, a caption turned by a
// quarter in the left margin and a footer; every word occurs once.
std::string FurniturePageScript() {
    static const char* const kWords[] = {"orchard", "garden",  "pears",  "apples",  "harvest",
                                         "season",  "council", "river",  "market",  "autumn",
                                         "spring",  "weather", "budget", "meeting", "village"};
    std::ostringstream ps;
    ps << "%!PS\n/Times-Roman findfont 9 scalefont setfont\n"
          "72 800 moveto (Garden Society Bulletin) show 470 800 moveto (Spring issue) show\n"
          "/Times-Roman findfont 18 scalefont setfont 90 760 moveto (Plans for the Orchard "
          "and the Garden) show\n/Times-Roman findfont 10 scalefont setfont\n";
    // The counter runs on across both columns, which makes every body word unique: the left column
    // ends at number 119 and the right one starts with "orchard120". The word checks can therefore
    // tell a moved word from a repeated one.
    int n = 0;
    for (const int x : {90, 330}) {
        for (int line = 0; line < 24; ++line) {
            ps << x << ' ' << 730 - line * 13 << " moveto (";
            for (int k = 0; k < 5; ++k, ++n) {
                ps << (k > 0 ? " " : "") << kWords[n % 15] << n;
            }
            ps << ") show\n";
        }
    }
    // gsave and grestore confine the shifted and turned axes to the caption; without them the
    // footer after it would be drawn turned as well.
    ps << "gsave 60 300 translate 90 rotate /Times-Roman findfont 10 scalefont setfont 0 0 "
          "moveto (Figure one: the orchard in spring) show grestore\n"
          "/Times-Roman findfont 9 scalefont setfont 280 30 moveto (Page 1 of 1) show\n"
          "showpage\n";
    return ps.str();
}

// Word counts of one comparison: words in the source, those found in both documents, and those
// whose place agrees within 12 points.
struct Positions {
    std::int64_t source = 0;
    std::int64_t matched = 0;
    std::int64_t within = 0;
    std::string far; // the first words beyond 12 points
};

// Reads the tab-separated report of the "positions" check: one "words" line carries the three
// counts, and "far" lines name displaced words, of which the first 20 are kept for the failure
// message. Without a "words" line the counts stay 0.
Positions PositionsOf(const std::filesystem::path& source, const std::filesystem::path& ours) {
    Positions p;
    int farShown = 0;
    for (const std::string& line : LayoutCheck("positions", source, ours)) {
        const std::vector<std::string> f = TabFields(line);
        if (f.size() == 4 && f[0] == "words") {
            p.source = std::stoll(f[1]);
            p.matched = std::stoll(f[2]);
            p.within = std::stoll(f[3]);
        } else if (f[0] == "far" && farShown++ < 20) {
            p.far += line + "\n";
        }
    }
    return p;
}

// The conversions are slow, so they run once for the suite and their outcome is kept in static
// members. A new test should read these and leave them unchanged.
class LayoutWriterColumnsAndFramesTest : public ::testing::Test {
  protected:
    // The order matters: the directory comes first, each PDF must exist before Convert opens it,
    // and every RTF file must be written before LibreOffice is started on it.
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        for (const char* kind : {"columns2", "columns3"}) {
            const ProgramRun made =
                RunProgram({"python3", SourceDir() + "/tests/fixtures/make-layout-pdf.py", kind,
                            (*dir / (std::string(kind) + ".pdf")).string()});
            ASSERT_EQ(made.exitCode, 0) << made.err;
            Convert(kind, kind, {});
        }
        // Pages stopped part-way: every page's text left out as overprinted, and a run
        // cancelled after its first page, in both methods.
        S_LayoutWriterRequest stopped;
        // The group test expects exactly one warning from this run.
        stopped.limits.overlapPairs = 0;
        Convert("columns3", "columns3-stopped", stopped);
        S_LayoutWriterRequest cancelled;
        cancelled.cancelRequested = [] { return true; };
        Convert("columns2", "columns2-cancelled", cancelled);
        cancelled.framesMode = true;
        Convert("columns2", "columns2-cancelled-frames", cancelled);
        // The temporary stream is destroyed at the end of this statement, so the script is flushed
        // and closed before Ghostscript reads it.
        std::ofstream(*dir / "furniture.ps") << FurniturePageScript();
        const ProgramRun gs =
            RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                        "-sOutputFile=" + (*dir / "furniture.pdf").string(),
                        (*dir / "furniture.ps").string()});
        ASSERT_EQ(gs.exitCode, 0) << gs.err;
        // Convert takes its request by value, so the output path it sets does not stick and this
        // request can serve the corpus papers too.
        S_LayoutWriterRequest frames;
        frames.framesMode = true;
        Convert("furniture", "furniture-frames", frames);
        Convert("furniture", "furniture-standard", {}, true);
        // The corpus is optional. The names collected here drive the last test, which is skipped
        // when there are none.
        if (const auto corpus = CorpusFolder("multi-column")) {
            for (const auto& entry : std::filesystem::directory_iterator(*corpus)) {
                if (entry.path().extension() == ".pdf") {
                    const std::string name = "corpus-" + entry.path().stem().string();
                    // Convert looks for its input in the suite's directory, hence the copy.
                    std::filesystem::copy_file(entry.path(), *dir / (name + ".pdf"));
                    Convert(name, name, frames);
                    corpusPapers.push_back(name);
                }
            }
        }
        // The group test needs only the RTF files and still runs without LibreOffice; the tests
        // that read its output assert that it is available.
        if (!LibreOfficeAvailable()) {
            return;
        }
        std::filesystem::create_directory(*dir / "odt");
        std::filesystem::create_directory(*dir / "pdf");
        // The column test inspects sections, so these files become ODT; the furniture and corpus
        // files become PDF below, because their words are compared by place on the finished page.
        const LibreOfficeRun odt =
            ConvertWithLibreOffice({*dir / "columns2.rtf", *dir / "columns3.rtf"}, "odt",
                                   *dir / "odt", std::chrono::seconds(180));
        ASSERT_TRUE(odt.finished) << odt.log;
        std::vector<std::filesystem::path> toPdf = {*dir / "furniture-frames.rtf",
                                                    *dir / "furniture-standard.rtf"};
        for (const std::string& paper : corpusPapers) {
            toPdf.push_back(*dir / (paper + ".rtf"));
        }
        const LibreOfficeRun pdf =
            ConvertWithLibreOffice(toPdf, "pdf", *dir / "pdf", std::chrono::seconds(600));
        ASSERT_TRUE(pdf.finished) << pdf.log;
    }
    static void TearDownTestSuite() { dir.reset(); }

    // Converts NAME.pdf to OUT.rtf; `bands` turns the header and footer bands on.
    static void Convert(const std::string& name,
                        const std::string& out,
                        S_LayoutWriterRequest request,
                        bool bands = false) {
        QST::C_PDF_ConversionSource source(*dir / (name + ".pdf"));
        // One switch sets both bands; their heights stay as the source document has them.
        source.Document().options.bHeader = bands;
        source.Document().options.bFooter = bands;
        request.outputPath = *dir / (out + ".rtf");
        const QST::C_LayoutDocumentWriter writer(source, request);
        // Results are keyed by output name, not input name, so one PDF can be converted several
        // ways, as "columns2" and "columns2-cancelled" are.
        results[out] = writer.Result();
    }

    static std::unique_ptr<TempDir> dir;
    static std::map<std::string, S_LayoutWriterResult> results;
    static std::vector<std::string> corpusPapers;
};

std::unique_ptr<TempDir> LayoutWriterColumnsAndFramesTest::dir;
std::map<std::string, S_LayoutWriterResult> LayoutWriterColumnsAndFramesTest::results;
std::vector<std::string> LayoutWriterColumnsAndFramesTest::corpusPapers;

TEST_F(LayoutWriterColumnsAndFramesTest, EveryDocumentWrittenHasBalancedGroups) {
    // An empty map would let the loop below pass without checking anything.
    ASSERT_FALSE(results.empty());
    for (const auto& [name, result] : results) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(result.Succeeded()) << result.message;
        const std::string rtf = ReadTextFile(result.rtfPath);
        const RtfGroupWalk walk = WalkRtfGroups(rtf);
        EXPECT_TRUE(walk.Balanced())
            << walk.endDepth << ' ' << walk.lowestDepth << ' ' << walk.outermostEnds;
        // Every page written ends its section, however far its text got (the document's last
        // page when its text ends in columns).
        std::int32_t pageEnds = 0;
        // Counts the section ends by their exact text. A three-page document whose last page ends
        // in columns has two of them, and the closing test below adds the third.
        for (std::size_t at = rtf.find("\\sect\\sectd\\fs24"); at != std::string::npos;
             at = rtf.find("\\sect\\sectd\\fs24", at + 1)) {
            ++pageEnds;
        }
        const bool lastWithoutBreak = rtf.ends_with("\\par\\pard}\n");
        EXPECT_EQ(pageEnds + (lastWithoutBreak ? 1 : 0), result.pagesWritten);
    }
    EXPECT_EQ(results["columns3-stopped"].warnings.size(), 1U);
    EXPECT_EQ(results["columns2-cancelled"].status, S_LayoutWriterResult::Status::Cancelled);
}

// Reads the ODT back and compares it with the text file of the same name that lies beside the
// generated PDF.
TEST_F(LayoutWriterColumnsAndFramesTest, ColumnsBecomeASectionOfTheirCountInReadingOrder) {
    ASSERT_TRUE(LibreOfficeAvailable());
    for (const auto& [name, columns] : {std::pair{"columns2", 2}, std::pair{"columns3", 3}}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> report =
            LayoutCheck("columns", *dir / "odt" / (std::string(name) + ".odt"),
                        *dir / (std::string(name) + ".txt"));
        int sections = 0;
        int columnsSeen = 0;
        for (const std::string& line : report) {
            const std::vector<std::string> f = TabFields(line);
            if (f[0] == "section") {
                ++sections;
                // The third field of a "section" line is its number of columns; in a "column" line
                // it is a share that must reach 0.99.
                EXPECT_EQ(std::stoi(f[2]), columns) << line;
            } else if (f[0] == "column") {
                ++columnsSeen;
                EXPECT_GE(std::stod(f[2]), 0.99) << line;
                EXPECT_GT(std::stoi(f[3]), 20) << line; // the column holds its text
            }
        }
        // The expectations in the loop run only for lines that are present, so these totals catch
        // a report that lacks a section or a column.
        EXPECT_EQ(sections, 1);
        EXPECT_EQ(columnsSeen, columns);
    }
}

TEST_F(LayoutWriterColumnsAndFramesTest, FurnitureTextComesOnceAtItsPlace) {
    ASSERT_TRUE(LibreOfficeAvailable());
    const std::filesystem::path source = *dir / "furniture.pdf";
    for (const char* name : {"furniture-frames", "furniture-standard"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path ours = *dir / "pdf" / (std::string(name) + ".pdf");
        // Each text exactly once: no word is missing or doubled (the header text once, though
        // it is a band of the page and a shape on it).
        const std::vector<std::string> counts = LayoutCheck("counts", source, ours);
        // The check reports only words whose counts differ, so an empty report is the pass; the
        // first line is shown otherwise.
        EXPECT_TRUE(counts.empty()) << (counts.empty() ? "" : counts.front());
        if (std::string_view(name) == "furniture-frames") {
            // Frames keep the page's layout, so every source word must be found and lie within 12
            // points. The order check after this branch is for flowed text only.
            const Positions p = PositionsOf(source, ours);
            EXPECT_EQ(p.matched, p.source);
            EXPECT_EQ(p.within, p.source) << p.far;
            continue;
        }
        // The Standard method flows the text: every word keeps its column and line order.
        const std::vector<std::string> order = LayoutCheck("order", source, ours);
        ASSERT_FALSE(order.empty());
        const std::vector<std::string> f = TabFields(order.front());
        // Guards the two field reads below, which would run past the end of a shorter line.
        ASSERT_EQ(f.size(), 4U);
        EXPECT_EQ(f[2], "0") << "words in another column";
        EXPECT_EQ(f[3], "0") << "lines out of order";
    }
}

// The Frames method on the corpus's multi-column papers: the share of the words that both
// readers find whose place LibreOffice reproduces within 12 points.
TEST_F(LayoutWriterColumnsAndFramesTest, FramesMethodPlacesTheCorpusPapersWords) {
    if (corpusPapers.empty()) {
        GTEST_SKIP() << "no corpus beside the source tree";
    }
    ASSERT_TRUE(LibreOfficeAvailable());
    for (const std::string& paper : corpusPapers) {
        SCOPED_TRACE(paper);
        const Positions p = PositionsOf(*dir / (paper + ".pdf"), *dir / "pdf" / (paper + ".pdf"));
        // Also keeps the division below from dividing by zero.
        ASSERT_GT(p.matched, 0);
        // The share is taken of the matched words, not of all source words: 850 within 12 points
        // out of 1000 matched gives 0.85 and passes, even if the source holds 1100.
        const double share = static_cast<double>(p.within) / static_cast<double>(p.matched);
        // Printed on success too, so that a falling share shows in the log before it drops below
        // the limit.
        std::cout << paper << ": " << p.within << " of " << p.matched << " matched words ("
                  << p.source << " in the source) within 12 points, share " << share << '\n';
        EXPECT_GE(share, 0.8) << p.far;
    }
}

} // namespace

} // namespace Vantrel::Testing
