/*
 * Runs the dispatcher against a real socket, real child processes and a registry folder inside a
 * temporary directory. A shell script takes the creator's place and logs its arguments, so the
 * tests can see what was started and in which order. The test thread mostly drives Turn itself
 * until a condition holds, while messages come from a second thread or a forked child, which
 * leaves the dispatcher free to receive them. Records that must be found at the start have to be
 * written before Make, because the constructor scans.
 */
#include "frontend/dispatcher/CPrintDispatcher.h"

#include "common/CWinRegKey.h"
#include "common/JobId.h"
#include "common/PrintDispatcherChannel.h"
#include "common/TempFolder.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Vantrel::Frontend {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Builds the bytes by hand instead of with EncodeJobMessage, so that wrong kinds and missing
// terminators can be tried. With terminate set, an X follows the NUL and must not become part of
// the id.
Platform::IpcMessage Bytes(std::uint32_t kind, std::u16string_view text, bool terminate) {
    Platform::IpcMessage message;
    message.kind = kind;
    for (const char16_t c : text) {
        message.data.push_back(static_cast<std::uint8_t>(c & 0xFF));
        message.data.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    if (terminate) {
        message.data.insert(message.data.end(), {0, 0, 'X', 0});
    }
    return message;
}

TEST(DecodeJobMessageTest, TakesOnlyValidJobIdsOfTheJobKind) {
    const auto job = Common::kPrintDispatcherJobKind;
    // The refused cases are lower-case digits, 17 characters, text shaped like a path, an empty id
    // and another message kind.
    const struct {
        Platform::IpcMessage message;
        std::optional<std::u16string> id;
    } cases[] = {
        {Bytes(job, u"0123456789ABCDEF", true), u"0123456789ABCDEF"},
        {Bytes(job, u"0123456789ABCDEF", false), u"0123456789ABCDEF"}, // no NUL: all of it
        {Bytes(job, u"0123456789abcdef", true), std::nullopt},
        {Bytes(job, u"0123456789ABCDEF0", false), std::nullopt},
        {Bytes(job, u"..\\Options", true), std::nullopt},
        {Bytes(job, u"", true), std::nullopt},
        {Bytes(0x4A, u"0123456789ABCDEF", true), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeJobMessage(c.message), c.id);
    }
    // 33 bytes: the loop reads 16 pairs and leaves the last byte alone.
    auto odd = Bytes(job, u"0123456789ABCDEF", false);
    odd.data.push_back('Z');
    EXPECT_EQ(DecodeJobMessage(odd), u"0123456789ABCDEF");
    EXPECT_EQ(DecodeJobMessage(EncodeJobMessage(u"FEDCBA9876543210")), u"FEDCBA9876543210");
}

// Each test gets its own folder, script and socket. The listener is created in SetUp and moved
// into the dispatcher by Make, so a test can call Make only once.
class DispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A stand-in creator: it logs its arguments, then sleeps as long as SLEEP says.
        creator = state.Path() / "creator.sh";
        std::ofstream(creator) << "#!/bin/sh\necho \"$@\" >> \"" << (state.Path() / "log").string()
                               << "\"\nsleep \"${QST_TEST_SLEEP:-0}\"\n";
        fs::permissions(creator, fs::perms::owner_all);
        std::error_code error;
        auto listener = Platform::IpcListener::Listen(state.Path() / "run", "disp.sock", error);
        ASSERT_NE(listener, nullptr) << error.message();
        // Keeps a way to reach the listener after Make has moved its ownership; valid as long as
        // the dispatcher lives.
        listenerPtr = listener.get();
        pendingListener = std::move(listener);
    }

    // The dispatcher can be neither copied nor moved; returning the temporary works because it is
    // built directly in the caller's variable. The short poll interval keeps the turns quick.
    CPrintDispatcher Make(std::size_t maxCreators, std::chrono::seconds timeout = 60s) {
        S_DispatcherSettings settings;
        settings.creatorProgram = creator;
        settings.maxCreators = maxCreators;
        settings.creatorTimeout = timeout;
        settings.pollInterval = 20ms;
        return CPrintDispatcher(settings, std::move(pendingListener));
    }

    Platform::IpcResult Send(std::u16string_view id) {
        return Platform::SendIpcMessage(state.Path() / "run", "disp.sock", ::geteuid(),
                                        EncodeJobMessage(id), 5s);
    }

    // Without a log file the result is empty, which is how a test sees that no creator was
    // started.
    std::vector<std::string> Log() const {
        std::ifstream in(state.Path() / "log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    static void PutRecord(const std::u16string& id, const fs::path& psFile) {
        Common::CWinRegKey key;
        ASSERT_TRUE(key.Create(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(id), 0,
                               Platform::KEY_ALL_ACCESS));
        ASSERT_TRUE(key.WriteString(u"PSFile", psFile.u16string()));
        // This has to be the status that Reap compares with; with another one the record would
        // stay after the creator's end.
        ASSERT_TRUE(key.WriteDWORD(u"StatusCode", 2));
    }

    static bool RecordExists(const std::u16string& id) {
        Common::CWinRegKey key;
        return key.Open(Platform::HKEY_CURRENT_USER, Common::JobRecordKey(id), Platform::KEY_READ);
    }

    // Turns until `done` holds or the time is up.
    template <typename Done>
    static bool TurnUntil(CPrintDispatcher& dispatcher, Done done, std::chrono::seconds limit) {
        // The condition is checked after each turn, so at least one turn runs before it can hold.
        // The limit keeps a broken dispatcher from hanging the test.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            (void)dispatcher.Turn();
            if (done()) {
                return true;
            }
        }
        return false;
    }

    Testing::TempDir state;
    // Declared after the folder because its value is built from the folder's path. As a member it
    // is set before SetUp and the test body touch the registry.
    Testing::ScopedEnv registry{"QST_REGISTRY_DIR", (state.Path() / "reg").string()};
    fs::path creator;
    Platform::IpcListener* listenerPtr = nullptr;
    std::unique_ptr<Platform::IpcListener> pendingListener;
};

// The record A is queued by the constructor, then B, C and a second B arrive by message. The
// repeat is dropped, so three ids are counted and three lines logged, in queue order.
TEST_F(DispatcherTest, PendingRecordsAndMessagesStartBoundedCreators) {
    // The script inherits this variable. One second per creator makes them overlap if the limit of
    // one were not kept.
    Testing::ScopedEnv sleep("QST_TEST_SLEEP", "1");
    PutRecord(u"AAAAAAAAAAAAAAAA", "/nonexistent/psf");
    auto dispatcher = Make(1);
    std::thread sender([&] {
        for (const auto* id : {u"BBBBBBBBBBBBBBBB", u"CCCCCCCCCCCCCCCC", u"BBBBBBBBBBBBBBBB"}) {
            EXPECT_EQ(Send(id), Platform::IpcResult::Delivered);
        }
    });
    std::size_t mostRunning = 0;
    const bool finished = TurnUntil(
        dispatcher,
        [&] {
            mostRunning = std::max(mostRunning, dispatcher.RunningCount());
            // StartedCount counts ids that were accepted, also those still waiting, so the queue
            // and the running map must be empty as well.
            return dispatcher.StartedCount() == 3 && dispatcher.WaitingCount() == 0 &&
                   dispatcher.RunningCount() == 0;
        },
        30s);
    sender.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(mostRunning, 1u);
    EXPECT_EQ(Log(), (std::vector<std::string>{"-j AAAAAAAAAAAAAAAA", "-j BBBBBBBBBBBBBBBB",
                                               "-j CCCCCCCCCCCCCCCC"}));
    // The stand-in left the record behind: it goes, so that no rescan starts it again.
    EXPECT_FALSE(RecordExists(u"AAAAAAAAAAAAAAAA"));
}

// The script would sleep for 60 seconds but the timeout is one second. Finishing in under 15
// seconds therefore shows that the creator was ended and did not run out. The PostScript file must
// go together with the record.
TEST_F(DispatcherTest, StuckCreatorIsEndedAndItsJobRemoved) {
    Testing::ScopedEnv sleep("QST_TEST_SLEEP", "60");
    const fs::path ps = Common::MakeTempFile("psf");
    PutRecord(u"DDDDDDDDDDDDDDDD", ps);
    auto dispatcher = Make(2, 1s);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(TurnUntil(
        dispatcher, [&] { return dispatcher.StartedCount() == 1; }, 5s));
    ASSERT_TRUE(TurnUntil(
        dispatcher, [&] { return dispatcher.RunningCount() == 0; }, 20s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
    EXPECT_FALSE(RecordExists(u"DDDDDDDDDDDDDDDD"));
    EXPECT_FALSE(fs::exists(ps));
}

// Uses Run instead of Turn, so the test returns only if the quit message stops the loop.
TEST_F(DispatcherTest, QuitMessageEndsTheLoop) {
    auto dispatcher = Make(1);
    std::thread sender([&] {
        Platform::IpcMessage quit;
        quit.kind = Common::kPrintDispatcherQuitKind;
        quit.param = Common::kPrintDispatcherQuitParam;
        EXPECT_EQ(
            Platform::SendIpcMessage(state.Path() / "run", "disp.sock", ::geteuid(), quit, 5s),
            Platform::IpcResult::Delivered);
    });
    EXPECT_EQ(dispatcher.Run(), 0);
    sender.join();
}

TEST_F(DispatcherTest, PeerOfAnotherUserIsRefused) {
    // Only root may change to another user id, so the test is skipped for everyone else.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run a client as another user";
    }
    // The folder and socket opened up, so that only the peer check stands in the way.
    ::chmod(state.Path().c_str(), 0711);
    ::chmod((state.Path() / "run").c_str(), 0711);
    ::chmod(listenerPtr->SocketPath().c_str(), 0666);
    auto dispatcher = Make(1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // do it. Exit code 100 tells a failed change of user apart from a send result.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(100);
        }
        const auto result = Platform::SendIpcMessage(state.Path() / "run", "disp.sock", 0,
                                                     EncodeJobMessage(u"EEEEEEEEEEEEEEEE"), 3s);
        ::_exit(static_cast<int>(result));
    }
    int status = 0;
    // Waits for this one child by its pid while the dispatcher keeps turning. Reap waits only for
    // pids in its own map, so the two do not take each other's children.
    const bool refused = TurnUntil(
        dispatcher, [&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10s);
    ASSERT_TRUE(refused);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 100);
    EXPECT_NE(WEXITSTATUS(status), static_cast<int>(Platform::IpcResult::Delivered));
    // The refusal happens in the listener, so the id never reaches the queue and no creator is
    // started.
    EXPECT_EQ(listenerPtr->RefusedCount(), 1u);
    EXPECT_EQ(dispatcher.StartedCount(), 0u);
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace Vantrel::Frontend
