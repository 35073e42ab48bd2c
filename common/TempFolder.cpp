/*
 * Chooses and checks one private temporary folder per user, creates uniquely named files in it,
 * and clears out what ended processes left behind. The first successful GetTempFolder call picks
 * the path from the environment, has EnsurePrivateFolder create or check it, then sweeps it; later
 * calls return the cached path. The file names tie creation and sweeping together: ProcessTag
 * writes the process id into a name, and TaggedProcess reads it back, so the two formats must
 * change together.
 */
#include "common/TempFolder.h"

#include "platform/files/RunTemporaries.h"
#include "platform/files/ScopedFd.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Vantrel::Common {

namespace {

// A string_view must not be built from a null pointer, so an unset variable becomes an empty view,
// which ChooseTempFolder treats as not given.
std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

[[noreturn]] void Refuse(const std::filesystem::path& folder, const char* why) {
    throw std::runtime_error("refusing temporary folder " + folder.string() + ": " + why);
}

using Vantrel::Platform::Files::ScopedFd;

} // namespace

std::filesystem::path
ChooseTempFolder(std::string_view runtimeDir, std::string_view tmpDir, unsigned uid) {
    // Only absolute paths count; a relative value is passed over like an empty one. The fallback
    // adds the user id because /tmp is shared between users: with both values empty, user 1000
    // gets /tmp/vantrel-1000.
    if (!runtimeDir.empty() && runtimeDir.front() == '/') {
        return std::filesystem::path(runtimeDir) / "vantrel";
    }
    const std::filesystem::path base =
        (!tmpDir.empty() && tmpDir.front() == '/') ? std::filesystem::path(tmpDir) : "/tmp";
    return base / ("vantrel-" + std::to_string(uid));
}

void EnsurePrivateFolder(const std::filesystem::path& folder) {
    // An existing folder is no error here, since the checks below decide whether it can be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot create temporary folder " + folder.string());
    }
    // lstat, so that a link planted under our name by someone else is refused, not followed.
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot inspect temporary folder " + folder.string());
    }
    if (!S_ISDIR(status.st_mode)) {
        Refuse(folder, "not a directory");
    }
    if (status.st_uid != ::geteuid()) {
        Refuse(folder, "owned by another user");
    }
    if ((status.st_mode & 077) != 0) {
        Refuse(folder, "accessible to other users");
    }
}

const std::filesystem::path& GetTempFolder() {
    // One of the two process-wide cached folders. A failed check throws out of the
    // initialiser, so the next call tries again.
    static const std::filesystem::path folder = [] {
        std::filesystem::path chosen =
            ChooseTempFolder(Environment("XDG_RUNTIME_DIR"), Environment("TMPDIR"), ::geteuid());
        // The check comes before the sweep, so nothing is deleted in a folder that was refused.
        EnsurePrivateFolder(chosen);
        (void)SweepStaleTempEntries(chosen);
        return chosen;
    }();
    return folder;
}

// For process 1234 this gives "-p1234-", so the prefix "psf" leads to a name such as
// "psf-p1234-AbCdEf". The closing dash separates the digits from the random part.
std::string ProcessTag() {
    return "-p" + std::to_string(::getpid()) + "-";
}

std::filesystem::path MakeTempFile(std::string_view prefix) {
    return MakeTempFile(GetTempFolder(), std::string(prefix) + ProcessTag());
}

std::filesystem::path MakeTempFile(const std::filesystem::path& folder, std::string_view prefix) {
    // The explicit length 2 keeps the NUL in the search set. A slash would lead into another
    // folder, and a NUL would cut the pattern short for mkstemp.
    if (prefix.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        throw std::invalid_argument("temporary file prefix must be a plain name");
    }
    std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
    int made = -1;
    (void)Platform::Files::MakeRunTemporary([&]() -> std::filesystem::path {
        // mkstemp overwrites the six X characters in place, so afterwards pattern holds the real
        // name, which is also what the function returns.
        made = ::mkstemp(pattern.data());
        return made >= 0 ? std::filesystem::path(pattern) : std::filesystem::path();
    });
    const ScopedFd fd(made);
    if (fd.Get() < 0) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot create a temporary file in " + folder.string());
    }
    return pattern;
}

namespace {

// The process id of a name "...-p<digits>-XXXXXX", or 0.
pid_t TaggedProcess(std::string_view name) {
    constexpr std::size_t kRandomPart = 6;
    // The shortest match has 10 characters: "-p", one digit, a dash and six random ones. In
    // "psf-p1234-AbCdEf" the dash is at index 9, which leaves the head "psf-p1234" with its tag at
    // index 3.
    if (name.size() < kRandomPart + 4 || name[name.size() - kRandomPart - 1] != '-') {
        return 0;
    }
    const std::string_view head = name.substr(0, name.size() - kRandomPart - 1);
    // Searching from the end finds the process tag even when the caller's prefix contains "-p"
    // itself.
    const std::size_t tag = head.rfind("-p");
    if (tag == std::string_view::npos || tag + 2 >= head.size()) {
        return 0;
    }
    pid_t pid = 0;
    const char* first = head.data() + tag + 2;
    const char* last = head.data() + head.size();
    const auto [end, error] = std::from_chars(first, last, pid);
    // The digits must fill the rest of the head, so "12a" gives 0, as does a number too large for
    // pid_t. Zero and negative values are dropped because kill would take them as process groups.
    return error == std::errc() && end == last && pid > 0 ? pid : 0;
}

bool ProcessRuns(pid_t pid) {
    // Signal 0 delivers nothing and only tests for the process. Any error but ESRCH, such as EPERM
    // for another user's process, counts as running.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

std::size_t SweepStaleTempEntries(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const pid_t pid = TaggedProcess(it->path().filename().string());
        struct stat status {};
        // Untagged names, this process's own entries and those of running processes stay. A
        // process id that has been reused also keeps an old entry until a later sweep.
        if (pid == 0 || pid == ::getpid() || ::lstat(it->path().c_str(), &status) != 0 ||
            status.st_uid != ::geteuid() || ProcessRuns(pid)) {
            continue;
        }
        std::error_code ignored;
        if (std::filesystem::remove_all(it->path(), ignored) > 0) {
            ++removed;
        }
    }
    return removed;
}

} // namespace Vantrel::Common
