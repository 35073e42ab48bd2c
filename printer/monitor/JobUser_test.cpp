/*
 * Checks which combinations of claimed name, authenticated name and uid are accepted, and that the
 * change to another user cannot be undone. The first part is a table run through ResolveJobUser.
 * The second needs root and makes the change in a child process, which reports back through its
 * exit code.
 */
#include "printer/monitor/JobUser.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace Vantrel::Printer {
namespace {

// A null authUid or authUsername stands for an unset environment variable, which is not the same
// case as an empty one.
struct UserCase {
    const char* name;
    const char* argumentUser;
    const char* authUid;
    const char* authUsername;
    bool accepted;
};

// root and nobody (65534) are in every Debian user database.
constexpr UserCase kUserCases[] = {
    {"RootWithoutUid", "root", nullptr, "root", true},
    {"UserWithUid", "nobody", "65534", "nobody", true},
    {"OpenPolicyNoAuthentication", "someone", nullptr, nullptr, false},
    {"ClaimedNameDiffers", "root", "65534", "nobody", false},
    {"ForeignUidForName", "nobody", "0", "nobody", false},
    {"UserWithoutUid", "nobody", nullptr, "nobody", false},
    {"UidNotANumber", "nobody", "65534x", "nobody", false},
    {"EmptyAuthName", "root", nullptr, "", false},
    {"UnknownUser", "no-such-user-qst", "4242", "no-such-user-qst", false},
};

TEST(JobUserTest, ActsOnlyForUsersCupsAuthenticated) {
    for (const auto& c : kUserCases) {
        SCOPED_TRACE(c.name);
        std::string refusal;
        const auto user = ResolveJobUser(c.argumentUser, c.authUid, c.authUsername, refusal);
        EXPECT_EQ(user.has_value(), c.accepted);
        // A reason has to be given exactly when the user is refused.
        EXPECT_EQ(refusal.empty(), c.accepted);
        if (user) {
            EXPECT_EQ(user->name, c.argumentUser);
        }
    }
}

TEST(JobUserTest, DropsToTheUserForGood) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    std::string refusal;
    const auto user = ResolveJobUser("nobody", "65534", "nobody", refusal);
    ASSERT_TRUE(user.has_value()) << refusal;
    // Dropping root cannot be reversed, so it happens in a child and the test process keeps its
    // rights for later tests.
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        if (!DropToJobUser(*user, error)) {
            // Exit code 2 means the drop itself failed and 1 that a check after it did. _exit
            // skips the exit handlers and stream buffers copied from the parent.
            _exit(2);
        }
        const char* home = std::getenv("HOME");
        const bool checks = getuid() == 65534 && geteuid() == 65534 && getegid() == user->gid &&
                            setuid(0) != 0 && home != nullptr && user->home == home &&
                            std::getenv("XDG_CONFIG_HOME") == nullptr &&
                            std::string_view(std::getenv("USER")) == "nobody";
        _exit(checks ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit code, so a normal exit is checked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
} // namespace Vantrel::Printer
