/*
 * Works out which user a print job may act for and then turns the process into that user.
 * ResolveJobUser compares the name in the arguments with the authenticated name and uid and with
 * the user database, and gives a reason when they disagree. DropToJobUser takes the resolved user,
 * changes groups and ids, and only then sets the environment. The change affects the whole
 * process, so it has to come before the user's files are touched.
 */
#include "printer/monitor/JobUser.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vantrel::Printer {
namespace {

std::optional<JobUser> LookUp(const std::string& name) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown name returns 0 with found left null, so both have to be checked. The strings in
    // entry point into buffer, which is why they are copied into the JobUser before it goes away.
    if (getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        return std::nullopt;
    }
    return JobUser{entry.pw_uid, entry.pw_gid, entry.pw_name,
                   entry.pw_dir != nullptr ? entry.pw_dir : ""};
}

std::optional<uid_t> ParseUid(std::string_view text) {
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "65534x" stops at the x and is refused, and so is "-1".
    // Values above 2147483647 are refused before the narrowing cast.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
        value > 0x7FFFFFFFul) {
        return std::nullopt;
    }
    return static_cast<uid_t>(value);
}

void SetUserEnvironment(const JobUser& user) {
    setenv("HOME", user.home.c_str(), 1);
    setenv("USER", user.name.c_str(), 1);
    setenv("LOGNAME", user.name.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("TMPDIR");
    const std::string runtime = std::string("/run/user/") + std::to_string(user.uid);
    struct stat info {};
    // lstat does not follow a symbolic link, so the folder counts only if it is itself a directory
    // that belongs to the user.
    if (lstat(runtime.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == user.uid) {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

} // namespace

std::optional<JobUser> ResolveJobUser(std::string_view argumentUser,
                                      const char* authUid,
                                      const char* authUsername,
                                      std::string& refusal) {
    if (authUsername == nullptr || *authUsername == '\0') {
        refusal = "the job's user was not authenticated by CUPS (no AUTH_USERNAME); the queue "
                  "needs a policy that requires a valid user";
        return std::nullopt;
    }
    if (argumentUser != authUsername) {
        refusal = "the job's user name differs from the authenticated user";
        return std::nullopt;
    }
    auto user = LookUp(authUsername);
    if (!user) {
        refusal = "the authenticated user is not in the user database";
        return std::nullopt;
    }
    // A missing uid is accepted only when the database gives the name uid 0; for anyone else it is
    // a refusal.
    if (authUid == nullptr) {
        // cupsd passes no AUTH_UID for uid 0 only.
        if (user->uid != 0) {
            refusal = "the job carries no authenticated uid";
            return std::nullopt;
        }
        return user;
    }
    const auto uid = ParseUid(authUid);
    if (!uid || *uid != user->uid) {
        refusal = "the authenticated uid does not belong to the authenticated user";
        return std::nullopt;
    }
    return user;
}

bool DropToJobUser(const JobUser& user, std::string& error) {
    // Without root no ids can be switched, so the only user that works is the one already running,
    // and just the environment is set.
    if (geteuid() != 0) {
        if (geteuid() != user.uid) {
            error = "the backend runs as another user and cannot act for the job's user "
                    "(install it mode 0700 so that CUPS runs it as root)";
            return false;
        }
        SetUserEnvironment(user);
        return true;
    }
    // The order is fixed: setting groups needs root, which setuid gives up for good. The chain
    // stops at the first failure, so errno still belongs to that call.
    if (initgroups(user.name.c_str(), user.gid) != 0 || setgid(user.gid) != 0 ||
        setuid(user.uid) != 0) {
        error = std::string("cannot become the job's user: ") + std::strerror(errno);
        return false;
    }
    // Tries to take root back and fails if that works. The test is skipped for uid 0, where being
    // root is the right result. After false the caller must not go on with the job.
    if (user.uid != 0 && (setuid(0) == 0 || geteuid() == 0)) {
        error = "the process could become root again";
        return false;
    }
    SetUserEnvironment(user);
    return true;
}

} // namespace Vantrel::Printer
