#include "printer/monitor/JobUser.h"

#include <gtest/gtest.h>

namespace Vantrel::Printer {
namespace {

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
        EXPECT_EQ(refusal.empty(), c.accepted);
        if (user) {
            EXPECT_EQ(user->name, c.argumentUser);
        }
    }
}

} // namespace
} // namespace Vantrel::Printer
