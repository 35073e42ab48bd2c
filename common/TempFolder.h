#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The user's private temporary folder. Temporary files never go into a shared folder under a
// predictable name: the folder is the user's own, mode 0700, and files in it are created
// exclusively. Thread rule: the folder is worked out once (thread-safe); the functions may be
// called from any thread.
namespace Vantrel::Common {

// Where the private folder lives: "<runtimeDir>/vantrel" when the session has a runtime
// folder (an absolute XDG_RUNTIME_DIR), else "<tmpDir or /tmp>/vantrel-<uid>". Empty or
// relative values are ignored. Pure.
[[nodiscard]] std::filesystem::path
ChooseTempFolder(std::string_view runtimeDir, std::string_view tmpDir, unsigned uid);

// Creates the folder (mode 0700) when missing and checks it: it must be a real directory (not
// a link), owned by the effective user, with no group or other permission bits. Throws
// std::runtime_error naming the folder when a check fails and std::system_error when it
// cannot be created.
void EnsurePrivateFolder(const std::filesystem::path& folder);

// The private folder for this user from the environment, made and checked on the first call
// (which also sweeps it) and kept for the life of the process; throws as EnsurePrivateFolder
// (and tries again on the next call).
[[nodiscard]] const std::filesystem::path& GetTempFolder();

// Creates a new empty file exclusively and returns its path; the caller deletes it. In
// GetTempFolder() it is named "<prefix>-p<process id>-XXXXXX", so that what a process left
// behind when it died is known for its own (SweepStaleTempEntries); in a given folder
// "<prefix>XXXXXX". Either is listed with the run's temporaries, which a stopped run removes.
// The prefix must be a plain name part (std::invalid_argument for "/" or NUL);
// std::system_error when creation fails.
[[nodiscard]] std::filesystem::path MakeTempFile(std::string_view prefix);
// The name part "-p<process id>-" that marks a process's own entries of the private folder.
[[nodiscard]] std::string ProcessTag();
[[nodiscard]] std::filesystem::path MakeTempFile(const std::filesystem::path& folder,
                                                 std::string_view prefix);

// Removes the entries of `folder` that a process which no longer runs left behind: named
// "...-p<process id>-XXXXXX", owned by this user, and of a process id that names no running
// process. Anything else is left alone. Returns how many went.
std::size_t SweepStaleTempEntries(const std::filesystem::path& folder);

} // namespace Vantrel::Common
