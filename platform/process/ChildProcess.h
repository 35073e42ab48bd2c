#pragma once

#include "platform/process/AbortEvent.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Outside programs run as our own children: started with posix_spawn from an argument vector
// (never through a shell, so any path is safe as an argument), in a process group of their own,
// with standard input from /dev/null and their output in a file of the caller's choosing.
// A child that outlives its time-out is ended by its process id, and so is its whole group
// (programs such as soffice run a second process under a starter). One thread per child.
namespace Vantrel::Platform::Process {

// What to do with a child that outlives its time-out.
enum class TimeoutAction {
    KillGroup,   // the child's group is killed and the child reaped
    LeaveRunning // the child is left alone (a viewer a desktop opener may run in the foreground)
};

struct S_ChildRequest {
    // Run as given when it holds a '/', else looked up on PATH (absolute entries only).
    std::filesystem::path program;
    // The arguments after the program's own name.
    std::vector<std::string> arguments;
    // Standard output and standard error go here (created mode 0600, truncated); empty sends
    // them to /dev/null.
    std::filesystem::path outputFile;
    // 0 waits as long as the child runs.
    std::chrono::milliseconds timeout{0};
    TimeoutAction onTimeout = TimeoutAction::KillGroup;
    // "NAME=value" entries that replace or extend the environment the child inherits.
    std::vector<std::string> environment;
    // When set while the child runs, the child and its group are killed at once (not owned).
    const AbortEvent* abortEvent = nullptr;
};

struct S_ChildResult {
    bool started = false;
    bool timedOut = false;
    bool aborted = false; // ended because the request's abort event was set
    int exitCode = -1;    // -1 when the child did not exit normally
    int signal = 0;       // the signal that ended it, 0 for none
    std::string error;    // why it could not be started, empty otherwise

    [[nodiscard]] bool Succeeded() const {
        return started && !timedOut && !aborted && exitCode == 0;
    }
};

// Starts the child and waits for it (or the time-out, or the abort event). With
// TimeoutAction::KillGroup whatever the child left behind in its group is killed too once it has
// exited. Never throws for a program that cannot be started: `started` is false and `error` says
// why.
[[nodiscard]] S_ChildResult RunChild(const S_ChildRequest& request);

// The first executable regular file of that name in the ":"-separated search path. Relative
// and empty entries are skipped, so the current folder is never searched; a name with a '/'
// is never looked up.
[[nodiscard]] std::optional<std::filesystem::path> FindProgramOnPath(std::string_view name,
                                                                     std::string_view searchPath);

// FindProgramOnPath over the process's PATH, or the program itself when it holds a '/' and is
// executable.
[[nodiscard]] std::optional<std::filesystem::path>
ResolveProgram(const std::filesystem::path& program);

} // namespace Vantrel::Platform::Process
