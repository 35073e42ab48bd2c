/*
 * Runs the convert verb as a separate process and judges it by exit code, error output and the
 * files it leaves. One test goes through a table of targets and options on a small PDF with
 * LibreOffice made unreachable. The corpus tests convert whole folders of PDFs through
 * ConvertToRtf, which puts each run under a time limit and checks the RTF's group structure. The
 * last test takes the first page of chosen documents further and has LibreOffice load the
 * resulting RTF. Without a corpus the corpus tests skip instead of failing.
 */
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RtfGroups.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Vantrel::Testing::ReadTextFile;

using namespace Vantrel;

// Seconds one corpus document's conversion may take before it counts as a hang.
constexpr const char* kSecondsPerFile = "120";

// Counts line ends, so a last line without a newline is not counted; one complete error line gives
// 1.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(VerbConvertTest, TargetsWithoutAWriterFailWithOneErrorLine) {
    const Testing::TempDir dir;
    Testing::PdfBuilder::OnePageText("Hello").WriteTo(dir / "in.pdf");
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        int exitCode;
    };
    // Exit code 0 is a finished conversion, 2 a usage error and 3 a failed one. The OpenDocument
    // text knows only the standard and frames methods, so "text" gives 2 there while the RTF
    // target accepts it. The scale 0 lies below the permitted range, and page 2 does not exist in
    // the one-page input.
    const Case cases[] = {
        {"Rtf", {(dir / "out.rtf").string()}, 0},
        {"Frames", {(dir / "f.rtf").string(), "--method", "frames"}, 0},
        {"Text", {(dir / "t.rtf").string(), "--method", "text"}, 0},
        {"NoLibreOffice", {(dir / "out.docx").string()}, 3},
        {"Drawing", {(dir / "out.dxf").string(), "--colours", "rgb", "--insert", "5,5"}, 0},
        {"OpenDocument", {(dir / "out.odt").string()}, 0},
        {"OpenDocumentFrames", {(dir / "f.odt").string(), "--method", "frames"}, 0},
        {"OpenDocumentTextMethod", {(dir / "t.odt").string(), "--method", "text"}, 2},
        {"BadScale", {(dir / "s.dxf").string(), "--scale", "0"}, 2},
        {"Unknown", {(dir / "out.xyz").string()}, 3},
        {"BadRange", {(dir / "r.rtf").string(), "--pages", "2"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No LibreOffice here: a Word target fails and keeps its RTF.
        std::vector<std::string> args = {"env",
                                         "QST_SOFFICE=/nonexistent/soffice",
                                         "QST_OFFICE_SHOW=0",
                                         Testing::ProbeProgram().string(),
                                         "convert",
                                         (dir / "in.pdf").string()};
        // The output path comes first in `extra`, directly after the input file, and the options
        // follow it.
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto run = Testing::RunProgram(args);
        // The checks in this loop do not stop the test, so one wrong case does not hide the
        // results of the later ones.
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        if (c.exitCode == 3) {
            EXPECT_TRUE(run.err.starts_with("error: ")) << run.err;
            EXPECT_EQ(Lines(run.err), 1U) << run.err;
            // A failed conversion must not leave a file under the requested name, which could be
            // mistaken for a result.
            EXPECT_FALSE(std::filesystem::exists(dir / c.extra[0]));
        }
    }
    // The first case wrote out.rtf; the failing out.docx case shares its stem, so this also shows
    // that the failure did not take the RTF away.
    EXPECT_TRUE(std::filesystem::exists(dir / "out.rtf"));
    EXPECT_TRUE(std::filesystem::exists(dir / "t.rtf"));
}

// Converts a corpus document to RTF by a method under a time limit: the conversion ends as the
// manifest says the document must, and what it writes has balanced groups. Returns whether it
// wrote the document.
bool ConvertToRtf(const Testing::CorpusDocument& document,
                  const std::filesystem::path& out,
                  const char* method,
                  std::vector<std::string> extra = {}) {
    SCOPED_TRACE(document.relative + " " + method);
    // The timeout program ends a run that exceeds the limit and returns a non-zero code of its
    // own, so a hang shows up as an exit code instead of blocking the test.
    std::vector<std::string> args = {"timeout",
                                     kSecondsPerFile,
                                     Testing::ProbeProgram().string(),
                                     "convert",
                                     document.path.string(),
                                     out.string(),
                                     "--method",
                                     method};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = Testing::RunProgram(args);
    // Compared before the early return, so a document that is expected to fail is still checked.
    // The false returned below is then no test failure in itself.
    Testing::ExpectCorpusOutcome(document, run);
    if (run.exitCode != 0) {
        return false;
    }
    // An unbalanced file is reported, yet the function still returns true, because its result only
    // says whether a document was written.
    EXPECT_TRUE(Testing::WalkRtfGroups(ReadTextFile(out)).Balanced());
    return true;
}

// Every PDF of one corpus folder (the parameter) converts by each method, never crashes or
// hangs, and writes balanced groups.
class VerbConvertCorpusTest : public ::testing::TestWithParam<std::string> {
  protected:
    // Must return void, since GTEST_SKIP and ASSERT_TRUE leave the function with a plain return.
    // They leave only this helper, so a test should call it as its last step.
    void ConvertFolder(std::initializer_list<const char*> methods) const {
        const auto documents = Testing::CorpusDocumentsIn(GetParam(), {".pdf"});
        if (documents.empty()) {
            GTEST_SKIP() << "no PDF of " << GetParam() << " in a corpus beside the source tree";
        }
        ASSERT_TRUE(Testing::PeerAvailable("timeout"));
        const Testing::TempDir dir;
        for (std::size_t k = 0; k < documents.size(); ++k) {
            for (const char* method : methods) {
                // The index keeps the outputs of different documents apart, and the method those
                // of one document: the fourth one gives doc3standard.rtf and doc3frames.rtf. The
                // result is ignored, as some documents may rightly fail to convert.
                ConvertToRtf(documents[k], dir / ("doc" + std::to_string(k) + method + ".rtf"),
                             method);
            }
        }
    }
};

TEST_P(VerbConvertCorpusTest, EveryDocumentConvertsByTheStandardAndFramesMethods) {
    ConvertFolder({"standard", "frames"});
}

// Kept apart from the other two methods, so that a folder's failures with this method are reported
// under a test of their own.
TEST_P(VerbConvertCorpusTest, EveryDocumentConvertsByTheTextMethod) {
    ConvertFolder({"text"});
}

// Makes one instance of both tests for each corpus folder, so a failure or a skip names the folder
// it belongs to.
INSTANTIATE_TEST_SUITE_P(Corpus,
                         VerbConvertCorpusTest,
                         ::testing::ValuesIn(Testing::CorpusFolderNames()),
                         Testing::CorpusFolderParamName);

// LibreOffice reads the RTF of the corpus documents that tell it something new: two columns,
// ruled tables, Type 3 glyphs drawn as pictures, vertical CJK text, links, a scanned page and
// form fields; each first page by both methods, in one LibreOffice run.
TEST(VerbConvertTest, LibreOfficeReadsTheRtfOfTheTellingCorpusDocuments) {
    const char* const telling[] = {"multi-column/pdfjs__tracemonkey.pdf",
                                   "tables/tabula__eu-001.pdf",
                                   "type3/poppler-test__type3.pdf",
                                   "cid-cjk/pdfium__vertical_text.pdf",
                                   "links/pypdf-samples__libre-office-link.pdf",
                                   "scanned/pypdf-samples__grayscale-image.pdf",
                                   "forms/pdfium__multiple_form_types.pdf"};
    // A missing corpus skips the test, but once there is one, each document listed above must be
    // in it, or the assertion in the loop fails.
    if (!Testing::CorpusFolder()) {
        GTEST_SKIP() << "no corpus beside the source tree";
    }
    ASSERT_TRUE(Testing::PeerAvailable("timeout"));
    ASSERT_TRUE(Testing::LibreOfficeAvailable());
    const Testing::TempDir dir;
    std::vector<std::filesystem::path> written;
    for (std::size_t k = 0; k < std::size(telling); ++k) {
        const Testing::CorpusDocument* document = Testing::FindCorpusDocument(telling[k]);
        ASSERT_NE(document, nullptr) << telling[k];
        for (const char* method : {"standard", "frames"}) {
            const std::filesystem::path out =
                dir / ("doc" + std::to_string(k) + "-" + method + ".rtf");
            if (ConvertToRtf(*document, out, method, {"--pages", "1"})) {
                written.push_back(out);
            }
        }
    }
    // Seven documents by two methods make 14 files. A conversion that wrote nothing ends the test
    // here, before LibreOffice is started on an incomplete set.
    ASSERT_EQ(written.size(), 2 * std::size(telling));
    std::filesystem::create_directory(dir / "odt");
    const auto office =
        Testing::ConvertWithLibreOffice(written, "odt", dir / "odt", std::chrono::seconds(300));
    ASSERT_TRUE(office.finished) << office.log;
    for (const auto& rtf : written) {
        // The name follows from the RTF's stem: doc0-standard.rtf is expected as
        // odt/doc0-standard.odt.
        const std::filesystem::path odt = dir / "odt" / rtf.stem().concat(".odt");
        // Existence is tested first because file_size throws for a missing file, which would end
        // the test before the remaining files are checked.
        EXPECT_TRUE(std::filesystem::exists(odt) && std::filesystem::file_size(odt) > 0)
            << rtf << '\n'
            << office.log;
    }
}

} // namespace
