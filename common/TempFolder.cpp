#include "common/TempFolder.h"

#include "platform/files/ScopedFd.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Vantrel::Common {

namespace {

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
    if (!runtimeDir.empty() && runtimeDir.front() == '/') {
        return std::filesystem::path(runtimeDir) / "vantrel";
    }
    const std::filesystem::path base =
        (!tmpDir.empty() && tmpDir.front() == '/') ? std::filesystem::path(tmpDir) : "/tmp";
    return base / ("vantrel-" + std::to_string(uid));
}

void EnsurePrivateFolder(const std::filesystem::path& folder) {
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
        EnsurePrivateFolder(chosen);
        return chosen;
    }();
    return folder;
}

std::filesystem::path MakeTempFile(std::string_view prefix) {
    return MakeTempFile(GetTempFolder(), prefix);
}

std::filesystem::path MakeTempFile(const std::filesystem::path& folder, std::string_view prefix) {
    if (prefix.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
        throw std::invalid_argument("temporary file prefix must be a plain name");
    }
    std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
    const ScopedFd fd(::mkstemp(pattern.data()));
    if (fd.Get() < 0) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot create a temporary file in " + folder.string());
    }
    return pattern;
}

} // namespace Vantrel::Common
