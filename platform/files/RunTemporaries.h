#pragma once

#include <filesystem>

// The temporary files and folders this program made and has not removed yet, so that a run
// stopped by a signal removes them too: a path is added when it is made and forgotten when it
// is removed or renamed into place. Process-wide; any thread. (A module loaded on first use
// keeps its own list: what it makes is removed by its owners on every ordinary path.)
namespace Vantrel::Platform::Files {

void AddRunTemporary(const std::filesystem::path& path);
void ForgetRunTemporary(const std::filesystem::path& path);

// Removes every path still listed (a folder with all it holds) and keeps the list locked, so
// that no thread adds to it any more: for the last moments of a stopped run, before _exit.
void RemoveRunTemporariesForExit();

} // namespace Vantrel::Platform::Files
