#pragma once

#include <filesystem>
#include <functional>

// The temporary files and folders this program made and has not removed yet, so that a run
// stopped by a signal removes them too: a path is added when it is made and forgotten when it
// is removed or renamed into place. Process-wide; any thread. (A module loaded on first use
// keeps its own list: what it makes is removed by its owners on every ordinary path.)
namespace Vantrel::Platform::Files {

void AddRunTemporary(const std::filesystem::path& path);

// Makes a temporary through `make` (which returns its path, or an empty path when it made
// nothing) and lists it, both while the list is locked: a run stopped at that moment either
// never makes it or removes it, never leaves it made but unlisted. `make` must not call the
// functions of this file.
std::filesystem::path MakeRunTemporary(const std::function<std::filesystem::path()>& make);
void ForgetRunTemporary(const std::filesystem::path& path);

// Removes a listed temporary (a folder with all it holds) and forgets it, while the list is
// locked, so that a stopped run's own removal never races with it.
void RemoveRunTemporary(const std::filesystem::path& path);

// Removes every path still listed (a folder with all it holds) and keeps the list locked, so
// that no thread adds to it any more: for the last moments of a stopped run, before _exit.
void RemoveRunTemporariesForExit();

} // namespace Vantrel::Platform::Files
