/*
 * Checks direct conversion from the outside by starting the built program and looking at its exit
 * code, its two streams and the files it leaves. The fixture first points the documents folder
 * into a temporary directory and unsets the display variables, then each test builds its own input
 * files there. UserDocumentsFolder is tested apart from this, by calling it in the test's own
 * process under changed variables.
 */
#include "app/batch/DirectConversion.h"

#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TablePdf.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

namespace fs = std::filesystem;

// The folder may be missing: with an error_code the iterator then starts at its end and the list
// is empty, where the other overload would throw. Sorting removes the file system's own order.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The program itself, as a user runs it: no display, the documents folder private.
class DirectConversionTest : public ::testing::Test {
  protected:
    // The program's path goes in front, so args becomes the whole command line and a test lists
    // only the switches.
    Testing::ProgramRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), Testing::BuiltProgram("quillstone").string());
        return Testing::RunProgram(args);
    }

    // Members are initialised in the order written, and each of these three needs the one before
    // it: the path is built from dir, the variable from the path. No line here creates the
    // documents folder, so the first successful run has to make it.
    Testing::TempDir dir;
    fs::path documents = dir / "My Documents";
    Testing::ScopedEnv documentsEnv{"XDG_DOCUMENTS_DIR", documents.string()};
    Testing::ScopedEnv display{"DISPLAY", std::nullopt};
    Testing::ScopedEnv wayland{"WAYLAND_DISPLAY", std::nullopt};
    Testing::ScopedEnv platform{"QT_QPA_PLATFORM", std::nullopt};
};

TEST_F(DirectConversionTest, ExcelWorkbookThatLibreOfficeReadsUnderAFreeName) {
    const fs::path input = dir / "prices.pdf";
    Testing::WriteTablePdf(input, 2);
    const Testing::ProgramRun first = Run({"--direct-convert", "excel", input.string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const fs::path workbook = documents / "prices.xls";
    EXPECT_EQ(first.out, workbook.string() + "\n");
    EXPECT_TRUE(fs::is_regular_file(input)) << "the input is kept unless asked";
    // Again, asking for the input to go: a second name, the first workbook untouched.
    const auto firstSize = fs::file_size(workbook);
    // prices.xls is taken by now, so this run must choose "prices (2).xls", and only then may it
    // remove the input.
    const Testing::ProgramRun second =
        Run({"--direct-convert", "excel", input.string(), "--delete-input"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out, (documents / "prices (2).xls").string() + "\n");
    EXPECT_EQ(fs::file_size(workbook), firstSize);
    EXPECT_FALSE(fs::exists(input)) << "removed once the output was complete";

    // The skip stands this far down so that the checks above also run on machines without
    // LibreOffice.
    if (!Testing::LibreOfficeAvailable()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const fs::path csv = dir / "csv";
    fs::create_directories(csv);
    // Another program reads the workbook back, which shows more than its presence on disk. The CSV
    // takes the workbook's base name, hence prices.csv below.
    const Testing::LibreOfficeRun office =
        Testing::ConvertWithLibreOffice({workbook}, "csv", csv, std::chrono::seconds(120));
    ASSERT_TRUE(office.finished) << office.log;
    const std::string cells = Testing::ReadTextFile(csv / "prices.csv");
    // Searching for substrings keeps the test independent of the CSV's separators and quoting.
    for (const char* expected : {"Item", "Qty", "Price", "1.5"}) {
        EXPECT_NE(cells.find(expected), std::string::npos) << expected << " in\n" << cells;
    }
}

TEST_F(DirectConversionTest, FailuresWriteNothingKeepTheInputAndEndNonZero) {
    // The catalog names object 9 as its page tree, but the file holds no such object. It is a
    // regular file, so it passes the first check and fails later, in the conversion.
    const fs::path damaged = dir / "damaged.pdf";
    std::ofstream(damaged) << "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 9 0 R >>\ntrailer\n";
    // A folder with a PDF's name exists but is not a regular file, so it gets the same message as
    // a missing one.
    const fs::path folderAsFile = dir / "folder.pdf";
    fs::create_directories(folderAsFile);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    // Exit code 1 stands for a conversion that failed, 2 for a command line that was refused. The
    // damaged file is run with --delete-input, which gives the check after the loop its meaning: a
    // failure must keep the input even when its removal was asked for.
    const Case cases[] = {
        {{"--direct-convert", "excel", damaged.string(), "--delete-input"}, 1, "damaged.pdf: "},
        {{"--direct-convert", "word", (dir / "missing.pdf").string()}, 1, "no such file"},
        {{"--direct-convert", "word", folderAsFile.string()}, 1, "no such file"},
        {{"--direct-convert", "powerpoint", damaged.string()}, 2, "unknown kind"},
        {{"--direct-convert", "excel"}, 2, "needs a kind"},
        {{"--delete-input", damaged.string()}, 2, "only taken with --direct-convert"},
        {{"--no-such-switch"}, 2, "unknown option"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.args.back());
        const Testing::ProgramRun run = Run(test.args);
        EXPECT_EQ(run.exitCode, test.exitCode) << run.err;
        EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(fs::is_regular_file(damaged));
    EXPECT_TRUE(FilesIn(documents).empty());
}

TEST(UserDocumentsFolderTest, TheEnvironmentsFolderElseHomesDocuments) {
    {
        // The inner block ends this override before the fallback cases set the same variable
        // again.
        Testing::ScopedEnv documents("XDG_DOCUMENTS_DIR", "/srv/docs");
        EXPECT_EQ(UserDocumentsFolder(), fs::path("/srv/docs"));
    }
    Testing::ScopedEnv home("HOME", "/home/someone");
    // Unset, empty and relative values must each fall through to HOME.
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("relative/docs")}) {
        Testing::ScopedEnv documents("XDG_DOCUMENTS_DIR", value);
        EXPECT_EQ(UserDocumentsFolder(), fs::path("/home/someone/Documents"));
    }
}

} // namespace
} // namespace Vantrel::QST
