/*
 * Works out which folder and database file belong to a hive, from environment variables, the
 * password database or a fixed machine folder, and creates that folder. LocateHive computes paths
 * without creating anything; PrepareHiveFolder takes its result and acts on the disk, with
 * privateFolder choosing both the mode and the owner check.
 */
#include "platform/registry/RegistryLocation.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantrel::Platform {
namespace {

constexpr const char* kMachineFolder = "/var/lib/vantrel";

// An empty or relative value counts as unset; a relative one would move the store with the working
// directory.
std::optional<std::filesystem::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> HomeFolder() {
    if (auto home = AbsoluteFromEnvironment("HOME")) {
        return home;
    }
    // The entry lies in storage that a later getpwuid call may overwrite, so its folder is copied
    // into a path at once.
    const passwd* entry = getpwuid(geteuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(entry->pw_dir);
}

std::optional<std::filesystem::path> UserConfigFolder() {
    if (auto config = AbsoluteFromEnvironment("XDG_CONFIG_HOME")) {
        return config;
    }
    if (auto home = HomeFolder()) {
        return *home / ".config";
    }
    return std::nullopt;
}

const char* FileName(Hive hive) {
    switch (hive) {
    case Hive::ClassesRoot:
        return "classes.db";
    case Hive::CurrentUser:
        return "user.db";
    case Hive::LocalMachine:
        break;
    }
    return "machine.db";
}

// Climbs only while a parent is missing: for /h/a/b with just /h present, b fails, a is made, then
// b is tried again. EEXIST counts as success, so two processes may create the folder at once;
// PrepareHiveFolder checks afterwards that it is a folder.
bool MakeFolder(const std::filesystem::path& folder, mode_t mode) {
    if (mkdir(folder.c_str(), mode) == 0 || errno == EEXIST) {
        return true;
    }
    if (errno != ENOENT || folder == folder.parent_path()) {
        return false;
    }
    return MakeFolder(folder.parent_path(), mode) &&
           (mkdir(folder.c_str(), mode) == 0 || errno == EEXIST);
}

} // namespace

std::optional<HiveFile> LocateHive(Hive hive) {
    if (auto shared = AbsoluteFromEnvironment("QST_REGISTRY_DIR")) {
        return HiveFile{*shared, *shared / FileName(hive), true};
    }
    if (hive != Hive::CurrentUser) {
        return HiveFile{kMachineFolder, std::filesystem::path(kMachineFolder) / FileName(hive),
                        false};
    }
    const auto config = UserConfigFolder();
    if (!config) {
        return std::nullopt;
    }
    const auto folder = *config / "vantrel";
    return HiveFile{folder, folder / FileName(hive), true};
}

bool PrepareHiveFolder(const HiveFile& location) {
    const mode_t mode = location.privateFolder ? 0700 : 0755;
    if (!MakeFolder(location.folder, mode)) {
        return false;
    }
    struct stat info {};
    if (stat(location.folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return false;
    }
    return !location.privateFolder || info.st_uid == geteuid();
}

} // namespace Vantrel::Platform
