#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"
#include "writers/batch/testing/BatchFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Vantrel::Testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ErrorLines(const std::string& text) {
    std::vector<std::string> errors;
    for (const std::string& line : Lines(text)) {
        if (line.starts_with("error: ")) {
            errors.push_back(line);
        }
    }
    return errors;
}

// A folder of good and bad inputs converted twice by `qst-probe batch` (RTF, then the Excel
// workbook kind), and one of them by a Word kind: the good ones convert and LibreOffice
// (started once) reads every output with the words of its input; the bad ones fail with one
// error line each and the exit code 3; no output overwrote another or the user's file, and no
// XPS work folder stays behind.
TEST(VerbBatchTest, GoodFilesConvertBadOnesAreReportedAndNothingIsOverwritten) {
    if (!LibreOfficeAvailable() || !PeerAvailable("pdftotext")) {
        GTEST_SKIP() << "LibreOffice or pdftotext missing";
    }
    const TempDir dir;
    const fs::path runtime = dir / "run";
    fs::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    const ScopedEnv privateRuntime("XDG_RUNTIME_DIR", runtime.string());
    const BatchFolder folder = MakeBatchFolder(dir / "in");
    const fs::path out = dir / "out";
    fs::create_directory(out);
    std::ofstream(out / "slides.rtf") << "the user's own";

    struct Run {
        const char* kind;
        const char* extension;
    };
    std::vector<fs::path> outputs;
    std::vector<std::string> expectedWords;
    for (const Run& run : {Run{"rtf-standard", ".rtf"}, Run{"Excel Workbook", ".xlsx"}}) {
        SCOPED_TRACE(run.kind);
        std::vector<std::string> args = {"batch", out.string(), run.kind};
        for (const fs::path& file : folder.All()) {
            args.push_back(file.string());
        }
        const ProgramRun batch = RunProbe(args);
        EXPECT_EQ(batch.exitCode, 3) << batch.err;
        const std::vector<std::string> errors = ErrorLines(batch.err);
        ASSERT_EQ(errors.size(), 3U) << batch.err;
        EXPECT_TRUE(
            errors[0].starts_with(std::string("error: ") + folder.brokenXps.string() + ": "))
            << errors[0];
        EXPECT_NE(errors[0].find("unsafe"), std::string::npos) << errors[0];
        EXPECT_TRUE(
            errors[1].starts_with(std::string("error: ") + folder.otherType.string() + ": "));
        EXPECT_TRUE(
            errors[2].starts_with(std::string("error: ") + folder.truncatedPdf.string() + ": "));
        EXPECT_NE(batch.out.find("3 of 6 files converted."), std::string::npos) << batch.out;
        // The same title in two folders, and a name the user's file holds.
        const std::string ext = run.extension;
        const std::string slides = ext == ".rtf" ? "slides (2)" : "slides";
        const std::pair<std::string, std::vector<std::string>> expected[] = {
            {"report" + ext, {BatchPageText("second", 1), BatchPageText("second", 2)}},
            {"report (2)" + ext, {BatchPageText("report", 1), BatchPageText("report", 3)}},
            {slides + ext, {BatchPageText("xps", 1)}},
        };
        for (const auto& [name, words] : expected) {
            ASSERT_TRUE(fs::exists(out / name)) << name << '\n' << batch.out;
            // Copies under names of their own, so that one LibreOffice run reads them all.
            const fs::path copy = dir / "check" / (std::to_string(outputs.size()) + ext);
            fs::create_directories(copy.parent_path());
            fs::copy_file(out / name, copy);
            outputs.push_back(copy);
            std::string joined;
            for (const std::string& word : words) {
                joined += word + " ";
            }
            expectedWords.push_back(joined);
        }
    }
    // A Word kind writes a real Word document through LibreOffice (not RTF under ".doc").
    {
        const ProgramRun word = RunProbe(
            {"batch", out.string(), "word-standard", (dir / "in" / "report.pdf").string()});
        EXPECT_EQ(word.exitCode, 0) << word.err;
        ASSERT_TRUE(fs::exists(out / "report.doc")) << word.out << word.err;
        EXPECT_TRUE(ReadTextFile(out / "report.doc").starts_with("\xD0\xCF\x11\xE0"))
            << "not an OLE compound file";
        const fs::path copy = dir / "check" / (std::to_string(outputs.size()) + ".doc");
        fs::copy_file(out / "report.doc", copy);
        outputs.push_back(copy);
        expectedWords.push_back(BatchPageText("report", 1) + " " + BatchPageText("report", 3));
    }
    EXPECT_EQ(ReadTextFile(out / "slides.rtf"), "the user's own");
    EXPECT_FALSE(fs::exists(dir / "escaped-by-batch.txt"));
    EXPECT_FALSE(fs::exists(dir / "in" / "escaped-by-batch.txt"));
    // Every work folder of the XPS files went with its document.
    const fs::path workRoot = runtime / "vantrel" / "xps_temp";
    if (fs::exists(workRoot)) {
        EXPECT_TRUE(fs::is_empty(workRoot));
    }

    const fs::path pdfs = dir / "pdf";
    fs::create_directory(pdfs);
    const LibreOfficeRun office =
        ConvertWithLibreOffice(outputs, "pdf", pdfs, std::chrono::seconds(300));
    ASSERT_TRUE(office.finished) << office.log;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const fs::path pdf = pdfs / outputs[i].stem().concat(".pdf");
        const ProgramRun text = RunProgram({"pdftotext", pdf.string(), "-"});
        ASSERT_EQ(text.exitCode, 0) << outputs[i] << '\n' << office.log;
        for (const std::string& word : Words(expectedWords[i])) {
            EXPECT_NE(text.out.find(word), std::string::npos)
                << outputs[i] << " lacks " << word << ":\n"
                << text.out;
        }
    }
}

TEST(VerbBatchTest, KindsAndFoldersAreCheckedFirst) {
    const TempDir dir;
    WriteBatchPdf(dir / "a.pdf", "a", 1);
    const ProgramRun unknown = RunProbe({"batch", dir.Path().string(), "Word", "a.pdf"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("unknown kind 'Word'"), std::string::npos) << unknown.err;
    const ProgramRun noFolder =
        RunProbe({"batch", (dir / "missing").string(), "text", (dir / "a.pdf").string()});
    EXPECT_EQ(noFolder.exitCode, 3);
    EXPECT_NE(noFolder.err.find("not a folder"), std::string::npos) << noFolder.err;
    // The same file twice is converted once; a second run keeps the first output.
    for (int round = 1; round <= 2; ++round) {
        const ProgramRun twice =
            RunProbe({"batch", dir.Path().string(), "text", (dir / "a.pdf").string(),
                      (dir / "." / "a.pdf").string()});
        EXPECT_EQ(twice.exitCode, 0) << twice.err;
        EXPECT_NE(twice.out.find("1 of 1 file converted."), std::string::npos) << twice.out;
    }
    EXPECT_TRUE(fs::exists(dir / "a.txt"));
    EXPECT_TRUE(fs::exists(dir / "a (2).txt"));
    EXPECT_NE(ReadTextFile(dir / "a.txt").find(BatchPageText("a", 1)), std::string::npos);
    const ProgramRun replaced =
        RunProbe({"batch", dir.Path().string(), "text", (dir / "a.pdf").string(), "--replace"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_FALSE(fs::exists(dir / "a (3).txt"));
}

} // namespace
} // namespace Vantrel::Testing
