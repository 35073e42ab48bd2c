// Print's roads and waits on a private cupsd with our virtual printer's queue, the print
// server's client replaced by a fake that records its arguments and then exits, fails or never
// ends: which files reach it and how, the time-out and the abort of its wait, the queue's state
// checks, and the wait for a job that never leaves the queue.
#include "creator/library/CZAROdadazo.h"
#include "frontend/options/CCreationOptions.h"
#include "platform/process/AbortEvent.h"
#include "platform/text/Utf.h"
#include "tests/fixtures/PrivateCupsd.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace Vantrel::KRD {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The fixture's Print spells the same name as a UTF-16 literal; the two must be changed together.
constexpr const char* kQueue = "Quillstone_3.0_Printer";

// Adds its arguments as one line to lp-calls, then behaves as QST_FAKE_LP says. The exec replaces
// the shell with sleep, so ending the child ends the sleep too and leaves no orphan.
constexpr const char* kFakeLp = R"SH(#!/bin/sh
printf '%s\n' "$*" >> "$QST_FAKE_DIR/lp-calls"
case "$QST_FAKE_LP" in
hang) exec sleep 1000 ;;
fail) exit 1 ;;
esac
exit 0
)SH";

class PrintRoadsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Leaving early keeps cupsd null, which SetUp takes as the sign to skip each test. A
        // server that could be tried but failed to start or install is an error instead.
        if (!Testing::PrivateCupsd::Possible()) {
            return;
        }
        state = new Testing::TempDir();
        cupsd = new Testing::PrivateCupsd({"QST_REGISTRY_DIR=" + (state->Path() / "reg").string()});
        // The installer runs only if the server started, because && stops at the first false.
        installed = cupsd->Started() &&
                    Testing::RunProgram({Testing::BuiltProgram("qsKRD2PrnInst").string(), "-i",
                                         "-s", "--backend-dir", cupsd->BackendFolder().string(),
                                         "--session-root", (state->Path() / "session").string()})
                            .exitCode == 0;
    }
    static void TearDownTestSuite() {
        // The server goes first, since its registry folder lies inside the state folder.
        delete cupsd;
        delete state;
        cupsd = nullptr;
        state = nullptr;
    }
    void SetUp() override {
        if (cupsd == nullptr) {
            GTEST_SKIP() << "needs root and cupsd";
        }
        ASSERT_TRUE(installed) << cupsd->StartLog();
        std::ofstream(dir / "lp") << kFakeLp;
        // The file must be executable, or the child could not be started and every test would see
        // the wrong error.
        fs::permissions(dir / "lp", fs::perms::owner_all);
        fs::create_directory(dir / "tmp");
        // The content is the same throughout, so only the extension can steer a file to its road.
        for (const char* name : {"data.xml", "photo.png", "scan.tif", "bundle.ZIP", "notes.txt"}) {
            std::ofstream(dir / name) << "x";
        }
    }
    CZAROdadazo Creator() {
        S_LibrarySettings settings{u"Test", dir / "tmp", {}};
        settings.print.lp = dir / "lp";
        // Short waits keep the time-out tests quick, yet leave room for the abort that is set
        // after 100 ms.
        settings.print.printCommand = 500ms;
        settings.print.queue = 500ms;
        settings.print.poll = 50ms;
        return CZAROdadazo(3, settings);
    }
    CError Print(CZAROdadazo& creator, const char* name, const char* lpMode = "ok") {
        // Set for this one call; the fake client inherits it from the test process.
        const Testing::ScopedEnv mode("QST_FAKE_LP", lpMode);
        const std::u16string document = (dir / name).u16string();
        return creator.Print(document.c_str(), u"Quillstone_3.0_Printer", nullptr, 1, &options);
    }
    std::string LpCalls() {
        // If the client never ran there is no file, the read yields nothing and the result is an
        // empty string.
        std::ifstream in(dir / "lp-calls");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static inline Testing::TempDir* state = nullptr;
    static inline Testing::PrivateCupsd* cupsd = nullptr;
    static inline bool installed = false;
    // Declared before the members that use it, because members are initialised in declaration
    // order.
    Testing::TempDir dir;
    Testing::ScopedEnv fake{"QST_FAKE_DIR", dir.Path().string()};
    // Members are built before SetUp can skip, so state may still be null here and has to be
    // tested.
    Testing::ScopedEnv registry{"QST_REGISTRY_DIR",
                                state ? (state->Path() / "reg").string() : std::string()};
    CCreationOptions options;
};

// Covers both outcomes of the road choice. The upper-case ZIP must be refused with site 0x18 and
// leave no client call, while the other files must each give exactly one call.
TEST_F(PrintRoadsTest, FilesReachThePrintServersClientWithOurQueueNamed) {
    CZAROdadazo creator = Creator();
    struct Case {
        const char* name;
        TRN::TErrorCode code;
        std::uint32_t location;
        bool printed;
    };
    const Case cases[] = {
        {"data.xml", TRN::kNoError, 0, true},
        {"photo.png", TRN::kNoError, 0, true},
        {"scan.tif", TRN::kNoError, 0, true},
        {"notes.txt", TRN::kNoError, 0, true},
        {"bundle.ZIP", TRN::kCannotPrintDocument, 0x146818, false},
    };
    for (const Case& c : cases) {
        // The fake appends, so without this the second case would also see the line of the first.
        fs::remove(dir / "lp-calls");
        const CError error = Print(creator, c.name);
        EXPECT_EQ(error.code, c.code) << c.name;
        EXPECT_EQ(error.EEC, c.location) << c.name;
        EXPECT_EQ(LpCalls(),
                  c.printed ? std::string("-d ") + kQueue + " -- " + (dir / c.name).string() + "\n"
                            : std::string())
            << c.name;
    }
}

TEST_F(PrintRoadsTest, APrintCommandThatNeverEndsTimesOutOrIsAborted) {
    CZAROdadazo creator = Creator();
    const auto start = std::chrono::steady_clock::now();
    CError error = Print(creator, "notes.txt", "hang");
    EXPECT_EQ(error.code, TRN::kSynchronizationFailed);
    EXPECT_EQ(error.EEC, 0x146810u);
    // The command's limit is 500 ms and the fake sleeps 1000 s, so ten seconds tells a working
    // time-out from a wait for the child, even on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

    Platform::Process::AbortEvent abort;
    (void)creator.SetAbortEvent(&abort);
    std::thread signaller([&] {
        // The abort comes at 100 ms, well before the 500 ms time-out, so the wait must end by the
        // event. The .tif file takes Print_TIFF, hence the different location in the result.
        std::this_thread::sleep_for(100ms);
        abort.Set();
    });
    error = Print(creator, "scan.tif", "hang");
    signaller.join();
    EXPECT_EQ(error.code, TRN::kAbortedByCaller);
    EXPECT_EQ(error.EEC, 0x14840Du);
}

TEST_F(PrintRoadsTest, AFailedPrintNeverTurnsToTheUsersDefaultPrinter) {
    CZAROdadazo creator = Creator();
    const CError error = Print(creator, "data.xml", "fail");
    EXPECT_EQ(error.code, TRN::kCannotPrintDocument);
    EXPECT_EQ(error.EEC, 0x14680Du);
    // Exactly one line: a second try would have added another, without "-d".
    EXPECT_EQ(LpCalls(), std::string("-d ") + kQueue + " -- " + (dir / "data.xml").string() + "\n");
    // Confirms the premise of the test, that the server's default is not our queue.
    EXPECT_EQ(Testing::RunProgram({"lpstat", "-d"}).out.find(kQueue), std::string::npos);
}

TEST_F(PrintRoadsTest, TheQueueIsFoundResumedAndItsJobFollowed) {
    CZAROdadazo creator = Creator();
    std::string printer;
    ASSERT_EQ(creator.GetPrinterName(printer).code, 0);
    EXPECT_EQ(printer, kQueue);

    // Stops the queue first, so that the status check has something to resume.
    ASSERT_EQ(Testing::RunProgram({"cupsdisable", kQueue}).exitCode, 0);
    ASSERT_EQ(creator.CheckPrinterStatus(printer).code, 0);
    EXPECT_NE(Testing::RunProgram({"lpstat", "-p", kQueue}).out.find("enabled"), std::string::npos);

    // A job that stays in a stopped queue: the wait ends on its time-out and the job goes.
    ASSERT_EQ(Testing::RunProgram({"cupsdisable", kQueue}).exitCode, 0);
    // The file name becomes the job's title, and the wait below looks for the job by that marker.
    const fs::path copy = dir / "#%0000000100030000#%.txt";
    std::ofstream(copy) << "waiting\n";
    ASSERT_EQ(Testing::RunProgram({"lp", "-d", kQueue, "--", copy.string()}).exitCode, 0);
    const auto start = std::chrono::steady_clock::now();
    const CError error = creator.WaitForDocToBePrinted(printer, "#%0000000100030000#%");
    EXPECT_EQ(error.code, TRN::kCannotPrintDocument);
    EXPECT_EQ(error.EEC, 0x14820Du);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    // An empty listing shows that the job was removed and not just given up on.
    EXPECT_EQ(Testing::RunProgram({"lpstat", "-o", kQueue}).out, "");
    // The server is shared by the whole suite, so the queue is enabled again for the tests that
    // follow.
    ASSERT_EQ(Testing::RunProgram({"cupsenable", kQueue}).exitCode, 0);
}

} // namespace
} // namespace Vantrel::KRD
