#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Who printed a job, as CUPS vouches for it. The user name in a backend's arguments is the
// client's word (any client may send another name under an open policy); only a job whose
// creation CUPS authenticated carries AUTH_USERNAME, with AUTH_UID for every user but root
// (cupsd leaves out a uid of 0). A job is done for a user only when those agree with each
// other, with the arguments and with the user database. Thread rule: one thread (the user
// database and the process's identity are process-wide).
namespace Vantrel::Printer {

struct JobUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name;
    std::string home;
};

// The user, or nullopt with the reason in `refusal`. `authUid` and `authUsername` are the
// environment's values (null when unset).
[[nodiscard]] std::optional<JobUser> ResolveJobUser(std::string_view argumentUser,
                                                    const char* authUid,
                                                    const char* authUsername,
                                                    std::string& refusal);

// Makes the process the job's user before it touches that user's files: groups from the user
// database, then the group and user ids, checked afterwards (a process that could become root
// again is refused); then HOME, USER and LOGNAME are the user's, XDG_RUNTIME_DIR is the
// system's runtime folder of the user when there is one, and XDG_CONFIG_HOME and TMPDIR are
// dropped, so that the user's settings and private folders are found as the user's own
// programs find them. A process that is not root can act only for itself. False with the
// reason in `error`.
[[nodiscard]] bool DropToJobUser(const JobUser& user, std::string& error);

} // namespace Vantrel::Printer
