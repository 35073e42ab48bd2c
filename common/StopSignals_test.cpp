#include "common/StopSignals.h"

#include "platform/files/RunTemporaries.h"
#include "platform/process/ChildProcess.h"
#include "platform/process/StopRequest.h"
#include "tests/fixtures/TempDir.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace Vantrel::Common {
namespace {

using namespace std::chrono_literals;

// Work that never looks at the request: after the grace the run's temporaries go and the
// program ends with 128 + the signal.
TEST(StopSignalsDeathTest, WorkThatGoesOnIsEndedAndItsTemporariesGo) {
    for (const int signal : {SIGINT, SIGTERM}) {
        Testing::TempDir dir;
        const auto file = dir / "pending.tmp";
        const auto folder = dir / "profile";
        EXPECT_EXIT(
            {
                std::ofstream(file) << "x";
                std::filesystem::create_directories(folder / "inner");
                Platform::Files::AddRunTemporary(file);
                Platform::Files::AddRunTemporary(folder);
                InstallStopSignals(200ms);
                std::raise(signal);
                std::this_thread::sleep_for(20s);
                std::_Exit(0);
            },
            testing::ExitedWithCode(128 + signal), "");
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

// Work that checks the request stops as on Esc and ends its own way within the grace; a child
// being waited for is ended at once.
TEST(StopSignalsDeathTest, WorkThatChecksStopsItsOwnWay) {
    EXPECT_EXIT(
        {
            InstallStopSignals(20s);
            std::raise(SIGINT);
            Platform::Process::S_ChildRequest request;
            request.program = "/bin/sleep";
            request.arguments = {"30"};
            const auto started = std::chrono::steady_clock::now();
            const Platform::Process::S_ChildResult child = Platform::Process::RunChild(request);
            const bool quick = std::chrono::steady_clock::now() - started < 10s;
            std::_Exit(Platform::Process::StopRequested() && quick && child.signal == SIGKILL ? 4
                                                                                              : 1);
        },
        testing::ExitedWithCode(4), "");
}

} // namespace
} // namespace Vantrel::Common
