#include "platform/ipc/IpcChannel.h"

#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Vantrel::Platform {
namespace {

using namespace std::chrono_literals;

constexpr uid_t kNobody = 65534;

// Runs `body` in a child process and returns its exit code (the child ends with _exit, so no
// test state of the parent runs twice).
template <class Body> int InChild(Body&& body) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

IpcMessage JobMessage() {
    return IpcMessage{0x1BBC862, 0, {'0', 0, '1', 0, 0, 0}};
}

TEST(IpcChannelTest, NamesAndFolders) {
    EXPECT_EQ(IpcEndpointName("qsTRNPrnDispWndClass1", "QST Print Dispatcher"),
              "qsTRNPrnDispWndClass1-QST_Print_Dispatcher.sock");
    EXPECT_EQ(IpcEndpointName("a/b", ".."), "a_b-...sock");
    EXPECT_EQ(ChooseIpcFolder("/x/run", true, 1000), "/x/run");
    EXPECT_EQ(ChooseIpcFolder("relative", true, 1000), "/run/user/1000/vantrel");
    EXPECT_EQ(ChooseIpcFolder("", false, 1000), "/tmp/vantrel-1000");
}

TEST(IpcChannelTest, AnotherProcessOfTheUserDelivers) {
    Testing::TempDir dir;
    std::error_code error;
    auto listener = IpcListener::Listen(dir / "sock", "disp.sock", error);
    ASSERT_NE(listener, nullptr) << error.message();
    struct stat info {};
    ASSERT_EQ(stat(listener->SocketPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dir / "sock").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The child sends while the parent listens: the sender waits for the acknowledgement.
    const pid_t child = fork();
    if (child == 0) {
        const auto result = SendIpcMessage(dir / "sock", "disp.sock", getuid(), JobMessage(), 5s);
        _exit(result == IpcResult::Delivered ? 0 : 1);
    }
    const auto received = listener->Receive(10s);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->message.kind, 0x1BBC862u);
    EXPECT_EQ(received->message.data, JobMessage().data);
    EXPECT_EQ(received->peer.pid, child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A second listener under the same name while this one lives is refused.
    EXPECT_EQ(IpcListener::Listen(dir / "sock", "disp.sock", error), nullptr);
}

TEST(IpcChannelTest, ForeignUserIsRefusedBothWays) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to become another user";
    }
    Testing::TempDir dir;
    std::error_code error;
    auto listener = IpcListener::Listen(dir / "sock", "disp.sock", error);
    ASSERT_NE(listener, nullptr) << error.message();
    // Open the way for another user on purpose: only the credential check is left to refuse.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod((dir / "sock").c_str(), 0755), 0);
    ASSERT_EQ(chmod(listener->SocketPath().c_str(), 0666), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            _exit(2);
        }
        const auto result = SendIpcMessage(dir / "sock", "disp.sock", 0, JobMessage(), 5s);
        _exit(result == IpcResult::Refused ? 0 : 1);
    }
    EXPECT_FALSE(listener->Receive(3s).has_value());
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(listener->RefusedCount(), 1u);
    // A sender that expects another user's listener sends nothing to this one.
    EXPECT_EQ(InChild([&] {
                  return SendIpcMessage(dir / "sock", "disp.sock", kNobody, JobMessage(), 2s) ==
                                 IpcResult::WrongPeer
                             ? 0
                             : 1;
              }),
              0);
}

TEST(IpcChannelTest, HostileInputIsBounded) {
    Testing::TempDir dir;
    EXPECT_EQ(SendIpcMessage(dir.Path(), "none.sock", getuid(), JobMessage(), 1s),
              IpcResult::NoListener);
    IpcMessage big;
    big.data.resize(kMaxIpcMessageBytes + 1);
    EXPECT_EQ(SendIpcMessage(dir.Path(), "none.sock", getuid(), big, 1s), IpcResult::Failed);
    EXPECT_EQ(SendIpcMessage(dir.Path(), "../x", getuid(), JobMessage(), 1s), IpcResult::Failed);
    std::error_code error;
    // A folder that others may enter is not taken as the private folder.
    ASSERT_EQ(mkdir((dir / "open").c_str(), 0755), 0);
    EXPECT_EQ(IpcListener::Listen(dir / "open", "x.sock", error), nullptr);
}

} // namespace
} // namespace Vantrel::Platform
