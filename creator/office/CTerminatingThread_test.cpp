// The Office watchdog's flag protocol with a fake process: stop, final pass, the first-search
// handshake and the abort, and the exit codes that tell the print flow what happened.
#include "creator/office/CTerminatingThread.h"

#include "platform/process/AbortEvent.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace Vantrel::Office::AbortEventWatching {
namespace {

using namespace std::chrono_literals;

class FakeProcess final : public IOfficeProcess {
  public:
    explicit FakeProcess(bool present) : present(present) {}
    bool Find() override {
        ++finds;
        return present;
    }
    bool Terminate() override {
        ++terminations;
        const bool wasRunning = running;
        running = false;
        return wasRunning;
    }
    const bool present;
    std::atomic<bool> running{true};
    std::atomic<int> finds{0};
    std::atomic<int> terminations{0};
};

TEST(CTerminatingThreadTest, ExitCodesOfTheWaysAWatchEnds) {
    struct Case {
        const char* name;
        bool present;      // the process is there to be found
        bool abort;        // the abort event is set while the print runs
        bool finalPass;    // the flow asks for the final pass before stopping
        bool stillRunning; // the process still runs at the final pass
        std::uint32_t exitCode;
    };
    const Case cases[] = {
        {"Stopped", true, false, false, true, kExitStopped},
        {"FinalPassEndsARunningProcess", true, false, true, true, kExitStopped | kExitTerminated},
        {"FinalPassAfterAQuit", true, false, true, false, kExitStopped},
        {"AbortEndsTheProcess", true, true, false, true, kExitAborted | kExitTerminated},
        {"AbortWithoutAProcess", false, true, false, true, kExitAborted},
    };
    for (const Case& c : cases) {
        Platform::Process::AbortEvent abort;
        FakeProcess process(c.present);
        process.running = c.stillRunning;
        CTerminatingThread watchdog;
        ASSERT_EQ(watchdog.Start(&abort, 0, u"/tmp/doc.docx", &process).code, 0) << c.name;
        EXPECT_TRUE(watchdog.WaitForFirstSearch(5s)) << c.name;
        EXPECT_GE(process.finds, 1) << c.name;
        if (c.abort) {
            abort.Set();
            // The worker ends on its own at the abort.
            std::this_thread::sleep_for(300ms);
        }
        if (c.finalPass) {
            EXPECT_TRUE(watchdog.RequestFinalPass());
        }
        watchdog.StopAndWait();
        EXPECT_EQ(watchdog.ExitCode(), c.exitCode) << c.name;
        EXPECT_EQ(watchdog.WasAborted(), c.abort) << c.name;
        EXPECT_EQ(watchdog.ProcessTerminated(), (c.exitCode & kExitTerminated) != 0) << c.name;
    }
}

TEST(CTerminatingThreadTest, TheFirstSearchIsARoundThatBeganAfterTheRequest) {
    FakeProcess process(false); // never found: every round searches again
    CTerminatingThread watchdog;
    ASSERT_EQ(watchdog.Start(nullptr, 1, u"/tmp/book.xlsx", &process).code, 0);
    std::this_thread::sleep_for(150ms);
    const int before = process.finds;
    ASSERT_TRUE(watchdog.WaitForFirstSearch(5s));
    EXPECT_GT(process.finds, before);
    watchdog.StopAndWait();
    // Without an abort event the watch never reports an abort.
    EXPECT_EQ(watchdog.ExitCode(), kExitStopped);
    EXPECT_FALSE(watchdog.WasAborted());
}

TEST(CTerminatingThreadTest, AnAbortBeforeTheRequestDoesNotBlockTheFlow) {
    Platform::Process::AbortEvent abort;
    abort.Set();
    FakeProcess process(true);
    CTerminatingThread watchdog;
    ASSERT_EQ(watchdog.Start(&abort, 2, u"/tmp/pub.pub", &process).code, 0);
    std::this_thread::sleep_for(100ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(watchdog.WaitForFirstSearch(30s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    watchdog.StopAndWait();
    EXPECT_EQ(watchdog.ExitCode(), kExitAborted | kExitTerminated);
}

TEST(CTerminatingThreadTest, RefusedStartsRunNoThread) {
    FakeProcess process(true);
    struct Case {
        std::int32_t code;
        std::u16string document;
        std::uint32_t location;
    };
    for (const Case& c : {Case{3, u"/tmp/plan.prj", 0x14000Bu}, Case{-1, u"/tmp/a.doc", 0x14000Bu},
                          Case{0, u"", 0x14000Cu}}) {
        CTerminatingThread watchdog;
        const CError error = watchdog.Start(nullptr, c.code, c.document, &process);
        EXPECT_EQ(error.code, TRN::kWrongParameter);
        EXPECT_EQ(error.EEC, c.location);
        EXPECT_FALSE(watchdog.WaitForFirstSearch(5s));
        watchdog.StopAndWait();
        EXPECT_FALSE(watchdog.WasAborted());
        EXPECT_EQ(watchdog.ExitCode(), 0u);
    }
    EXPECT_EQ(process.finds, 0);
}

} // namespace
} // namespace Vantrel::Office::AbortEventWatching
