#pragma once

#include <filesystem>
#include <optional>

// Where each hive's database lives. The per-user hive sits in $XDG_CONFIG_HOME/vantrel/
// (~/.config/vantrel/ when the variable is unset or not absolute); the machine hive and the
// classes hive sit in /var/lib/vantrel/. QST_REGISTRY_DIR, when set to an absolute path, moves
// all three into that one folder (tests and portable installs). Reads the environment on
// every call, so a changed variable takes effect for keys opened afterwards. Safe on any
// thread as long as nobody changes the environment at the same time.
namespace Vantrel::Platform {

enum class Hive { ClassesRoot, CurrentUser, LocalMachine };

struct HiveFile {
    std::filesystem::path folder;
    std::filesystem::path file;
    bool privateFolder; // created 0700 and must belong to this user
};

// nullopt when no home folder can be found for the per-user hive.
[[nodiscard]] std::optional<HiveFile> LocateHive(Hive hive);

// Creates the hive's folder (and its missing parents) when needed: 0700 for a private folder,
// 0755 otherwise. False when the folder cannot be created, is not a folder, or, for a private
// folder, belongs to someone else.
[[nodiscard]] bool PrepareHiveFolder(const HiveFile& location);

} // namespace Vantrel::Platform
