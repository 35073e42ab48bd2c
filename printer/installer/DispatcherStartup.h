#pragma once

#include <filesystem>
#include <string>

// How every user's print dispatcher starts with the desktop session: an XDG autostart entry
// and a systemd user unit, both naming the dispatcher program by its absolute path. Either may
// start it; a second instance ends at once. Only files that carry our marker are ever replaced
// or removed. One thread.
namespace Vantrel::Printer {

struct S_StartupFolders {
    std::filesystem::path autostart = "/etc/xdg/autostart";
    std::filesystem::path userUnits = "/usr/lib/systemd/user";
};

inline constexpr const char* kAutostartFile = "qsTRNPrnDisp.desktop";
inline constexpr const char* kUserUnitFile = "qsTRNPrnDisp.service";

// The two files' texts for the dispatcher at `program`.
[[nodiscard]] std::string AutostartEntryText(const std::filesystem::path& program);
[[nodiscard]] std::string UserUnitText(const std::filesystem::path& program);

// Writes both (mode 0644, each replaced whole); false with `error` set when one cannot be
// written or a file of that name is not ours.
[[nodiscard]] bool InstallDispatcherStartup(const S_StartupFolders& folders,
                                            const std::filesystem::path& program,
                                            std::string& error);
// Removes both when they are ours; absent files are no error.
[[nodiscard]] bool RemoveDispatcherStartup(const S_StartupFolders& folders, std::string& error);

} // namespace Vantrel::Printer
