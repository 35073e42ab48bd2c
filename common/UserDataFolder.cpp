/*
 * Finds the user's data folder and makes it ready for use. GetUserDataFolder reads the
 * environment, lets ChooseUserDataFolder pick the path, creates the parents and leaves the last
 * folder to EnsurePrivateFolder. Nothing is cached, so each call repeats the work.
 */
#include "common/UserDataFolder.h"

#include "common/TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Vantrel::Common {

namespace {

// The view points into the environment itself and holds only until that variable changes.
std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view{value};
}

std::string_view HomeFromPasswordDatabase() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry == nullptr || entry->pw_dir == nullptr ? std::string_view{}
                                                        : std::string_view{entry->pw_dir};
}

// The parents (such as ~/.local/share) are ordinary folders of the user: 0755 as a desktop makes
// them; only our own folder is private.
void CreateParents(const std::filesystem::path& folder) {
    std::error_code error;
    // Creation stops at the parent: made here, the folder itself would get the umask's mode, such
    // as 0755, and fail the privacy check.
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error) {
        throw std::system_error(error, "cannot create " + folder.parent_path().string());
    }
}

} // namespace

std::optional<std::filesystem::path> ChooseUserDataFolder(std::string_view dataHome,
                                                          std::string_view home) {
    // The empty test comes first because front() needs at least one character.
    if (!dataHome.empty() && dataHome.front() == '/') {
        return std::filesystem::path(dataHome) / "vantrel";
    }
    if (!home.empty() && home.front() == '/') {
        return std::filesystem::path(home) / ".local" / "share" / "vantrel";
    }
    return std::nullopt;
}

std::filesystem::path GetUserDataFolder() {
    std::string_view home = Environment("HOME");
    if (home.empty() || home.front() != '/') {
        // An empty or relative HOME is replaced before the choice is made.
        home = HomeFromPasswordDatabase();
    }
    const std::optional<std::filesystem::path> folder =
        ChooseUserDataFolder(Environment("XDG_DATA_HOME"), home);
    if (!folder) {
        throw std::runtime_error("no home folder for the user's data folder");
    }
    CreateParents(*folder);
    EnsurePrivateFolder(*folder);
    return *folder;
}

} // namespace Vantrel::Common
