/*
 * Runs GSPerformCreation from end to end, once through the real gs and otherwise through a shell
 * script that plays its failures. Each test works in its own temporary directory, which holds a
 * two-page job, the folder for temporary files and the settings store that the environment
 * variable points to, so the tests do not depend on the machine's settings. The results are judged
 * from outside, by PDF tools, error codes and what is left on disk.
 */
#include "common/CWinRegKey.h"
#include "creator/library/CZAROdadazo.h"
#include "creator/library/GhostscriptLocation.h"
#include "creator/library/testing/PostScriptFixture.h"
#include "frontend/options/CCreationOptions.h"
#include "platform/process/AbortEvent.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace Vantrel::KRD {
namespace {

// Runs a tool and returns what it printed. A failing tool is noted with its error text and the
// test goes on; args must hold at least the program's name.
std::string ProgramOutput(const std::vector<std::string>& args) {
    const Testing::ProgramRun run = Testing::RunProgram(args);
    EXPECT_EQ(run.exitCode, 0) << args[0] << ": " << run.err;
    return run.out;
}

class GSPerformCreationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The creator is given this folder for its temporary files. Keeping it apart from the job
        // and the PDF lets TempFolderEmpty prove that the cleanup worked.
        std::filesystem::create_directory(dir / "tmp");
        std::ofstream(dir / "job.ps") << Testing::MakePostScriptJob(2);
    }
    // A new object each time, so no Ghostscript path carries over from an earlier run.
    CZAROdadazo Creator() { return CZAROdadazo(7, {u"Test", dir / "tmp", {}}); }
    bool TempFolderEmpty() { return std::filesystem::is_empty(dir / "tmp"); }
    // A stand-in for gs on PATH running the shell script.
    void FakeGhostscript(const std::string& script) {
        std::filesystem::create_directory(dir / "bin");
        std::ofstream(dir / "bin/gs") << "#!/bin/sh\n" << script << "\n";
        // Without the execute permission the script would not count as a program on PATH.
        std::filesystem::permissions(dir / "bin/gs", std::filesystem::perms::owner_all);
    }
    // Writes the time-out to the test's own store. The assertions leave only this helper, not the
    // test that calls it.
    void SetTimeoutSeconds(std::uint32_t seconds) {
        Common::CWinRegKey key;
        ASSERT_TRUE(key.Create(Platform::HKEY_LOCAL_MACHINE, std::u16string(kGhostscriptKeyPath),
                               Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_ALL_ACCESS));
        ASSERT_TRUE(key.WriteDWORD(u"Timeout", seconds));
    }

    // Must stay ahead of registry, whose initializer reads it; members are built in the order of
    // declaration.
    Testing::TempDir dir;
    Testing::ScopedEnv registry{"QST_REGISTRY_DIR", dir.Path().string()};
};

// Each option set through Debian's gs: a PDF that qpdf accepts, of the version the level asks
// for, with its fonts embedded exactly where the options embed them; a "%" in the name.
TEST_F(GSPerformCreationTest, OptionSetsThroughGhostscript) {
    if (!Testing::PeerAvailable("gs") || !Testing::PeerAvailable("qpdf")) {
        GTEST_SKIP() << "gs or qpdf missing";
    }
    std::ofstream(dir / "before.ps") << Testing::MakePostScriptJob(1);
    struct Case {
        const char* name;
        std::int32_t level;
        std::int32_t embedAll;
        std::int32_t colorCompression;
        std::int32_t colorModel;
        bool mergeBefore;
        const char* version;
        int pages;
    };
    // The merged case expects 3 pages: one from before.ps and two from job.ps.
    const Case cases[] = {
        {"Defaults", 3, 1, 1, 0, false, "1.5", 2},
        {"Pdf12JpegNotEmbedded", 0, 0, 2, 0, false, "1.2", 2},
        {"Pdf14FlateGrey", 2, 1, 3, 2, false, "1.4", 2},
        {"Pdf16CmykMerged", 4, 1, 4, 1, true, "1.6", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCreationOptions options;
        ASSERT_EQ(options.SetCompatibilityLevel(c.level).code, 0);
        ASSERT_EQ(options.SetEmbedAllFonts(c.embedAll).code, 0);
        ASSERT_EQ(options.SetColorCompression(c.colorCompression).code, 0);
        ASSERT_EQ(options.SetColorModel(c.colorModel).code, 0);
        if (c.mergeBefore) {
            // The merge option takes its paths in double quotes. Copying char by char into UTF-16
            // is right only for an ASCII path.
            const std::string quoted = "\"" + (dir / "before.ps").string() + "\"";
            ASSERT_EQ(options.SetMergeBefore(std::u16string(quoted.begin(), quoted.end())).code, 0);
        }
        // Undoubled, the "%d" would be taken as a page number and the PDF would get another name.
        // The tools below open exactly this name, so they also prove the doubling.
        const std::filesystem::path pdf = dir / (std::string(c.name) + " 100%d %%.pdf");
        CZAROdadazo creator = Creator();
        const CError result = creator.GSPerformCreation(dir / "job.ps", pdf, options);
        // Ends the test on failure, since the tools below need the file.
        ASSERT_EQ(result.code, 0) << std::hex << result.EEC;
        EXPECT_EQ(Testing::RunProgram({"qpdf", "--check", pdf.string()}).exitCode, 0);
        const std::string info = ProgramOutput({"pdfinfo", pdf.string()});
        EXPECT_NE(info.find("PDF version:    " + std::string(" ") + c.version), std::string::npos)
            << info;
        EXPECT_NE(info.find("Pages:           " + std::to_string(c.pages)), std::string::npos);
        const std::string fonts = ProgramOutput({"pdffonts", pdf.string()});
        EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
        // The word "no" alone does not settle it, because pdffonts also prints it in the columns
        // for subsets and Unicode maps. The type is therefore tested too: a font left out is "Type
        // 1", an embedded one "Type 1C", and the trailing blanks keep the first from matching the
        // second.
        const bool anyNotEmbedded =
            fonts.find(" no  ") != std::string::npos && fonts.find("Type 1  ") != std::string::npos;
        const bool allEmbedded = fonts.find("Type 1C ") != std::string::npos && !anyNotEmbedded;
        EXPECT_EQ(allEmbedded, c.embedAll == 1) << fonts;
        EXPECT_TRUE(TempFolderEmpty());
    }
}

// A gs that hangs is ended by the time-out, one that fails gives its exit code, an abort ends
// it at once; none leaves its output or a temporary file behind.
TEST_F(GSPerformCreationTest, FailuresLeaveNothingBehind) {
    const std::filesystem::path pdf = dir / "out.pdf";
    // The script's argument is "@FILE". It strips the "@", takes the path between the quotes of
    // the -sOutputFile line and writes a few bytes there, so every mode leaves an output to
    // remove. It does not undo doubled percent signs, so the path must hold none. Any mode other
    // than fail and empty goes on to the sleep.
    FakeGhostscript("out=$(sed -n 's/^-sOutputFile=\"\\(.*\\)\"$/\\1/p' \"${1#@}\")\n"
                    "echo partial > \"$out\"\n"
                    "case \"$QST_FAKE_GS\" in fail) exit 1;; empty) exit 0;; esac\n"
                    "sleep 60");
    // The script's folder comes first so that it wins over an installed gs; the others are there
    // for sed and sleep.
    const Testing::ScopedEnv path("PATH", (dir / "bin").string() + ":/usr/bin:/bin");
    // One second keeps the hanging case short, yet is longer than the 300 ms after which the abort
    // case sets its event.
    SetTimeoutSeconds(1);
    struct Case {
        const char* name;
        const char* mode;
        bool abort;
        TErrorCode code;
        std::uint32_t eec;
    };
    // The last byte of each value is the step that failed. An abort carries 0, as it is reported
    // without a step. The "empty" script exits with 0 but writes no PDF header, which only the
    // check of the file can catch.
    const Case cases[] = {
        {"Hangs", "hang", false, TRN::kSynchronizationFailed, 0x146B14},
        {"Fails", "fail", false, TRN::kProcessReturnedError, 0x146B12},
        {"WritesNoPdf", "empty", false, TRN::kProcessReturnedError, 0x146B17},
        {"Aborted", "hang", true, TRN::kAbortedByCaller, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Testing::ScopedEnv mode("QST_FAKE_GS", std::string(c.mode));
        CCreationOptions options;
        CZAROdadazo creator = Creator();
        Platform::Process::AbortEvent abort;
        creator.SetAbortEvent(&abort);
        std::thread setter;
        if (c.abort) {
            setter = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                abort.Set();
            });
        }
        const auto start = std::chrono::steady_clock::now();
        const CError result = creator.GSPerformCreation(dir / "job.ps", pdf, options);
        // The thread must be joined before it and the event it uses go out of scope; destroying a
        // joinable thread would end the program.
        if (setter.joinable()) {
            setter.join();
        }
        // Far below the script's 60 seconds of sleep, so passing shows that the child was ended
        // and not waited for.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.EEC, c.eec);
        EXPECT_FALSE(std::filesystem::exists(pdf));
        EXPECT_TRUE(TempFolderEmpty());
    }
}

// Covers the two refusals that come before any temporary file is made.
TEST_F(GSPerformCreationTest, NoGhostscriptAndUnsafePaths) {
    const Testing::ScopedEnv path("PATH", (dir / "nothing").string());
    CCreationOptions options;
    CZAROdadazo creator = Creator();
    // The PATH folder does not exist and the store holds no "Program", so both ways of finding gs
    // fail.
    EXPECT_EQ(creator.GSPerformCreation(dir / "job.ps", dir / "o.pdf", options).EEC, 0x146B0Bu);
    FakeGhostscript("exit 0");
    const Testing::ScopedEnv fake("PATH", (dir / "bin").string());
    CZAROdadazo second = Creator();
    // The script is found but never run, because the quote in the output name is refused right
    // after the lookup.
    EXPECT_EQ(second.GSPerformCreation(dir / "job.ps", dir / "a\"b.pdf", options).EEC, 0x146B18u);
    EXPECT_TRUE(TempFolderEmpty());
}

} // namespace
} // namespace Vantrel::KRD
