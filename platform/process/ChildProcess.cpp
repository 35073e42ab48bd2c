#include "platform/process/ChildProcess.h"

#include "platform/process/ChildSpawn.h"
#include "platform/process/StopRequest.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern "C" char** environ;

namespace Vantrel::Platform::Process {

namespace {

// The wait starts with short naps (most children here end within a second) and settles at
// a tenth of a second, so a long conversion costs next to nothing while it is watched.
constexpr auto kFirstNap = std::chrono::milliseconds(5);
constexpr auto kLongestNap = std::chrono::milliseconds(100);

// The inherited environment with the request's entries in place of those of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) {
            return std::string_view(o).substr(0, o.find('=')) == name;
        });
        if (!replaced) {
            entries.emplace_back(entry);
        }
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// posix_spawn's attribute and file-action records, destroyed with the object.
struct SpawnSetup {
    posix_spawnattr_t attributes{};
    posix_spawn_file_actions_t actions{};
    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Whether the child has exited, without reaping it: while it is a zombie its process id still
// names its group, so the group can be killed without hitting a process that took the number.
bool HasExited(pid_t pid) {
    siginfo_t info{};
    for (;;) {
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
            return info.si_pid == pid;
        }
        if (errno != EINTR) {
            return true; // not our child any more: nothing to wait for
        }
    }
}

void Reap(pid_t pid, S_ChildResult& result) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return;
        }
    }
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
}

void Wait(pid_t pid, const S_ChildRequest& request, S_ChildResult& result) {
    const auto start = std::chrono::steady_clock::now();
    auto nap = kFirstNap;
    while (!HasExited(pid)) {
        // A stopped program leaves no child working on behind it.
        if (StopRequested() && request.onTimeout == TimeoutAction::KillGroup) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            break;
        }
        if (request.timeout.count() > 0 &&
            std::chrono::steady_clock::now() - start >= request.timeout) {
            result.timedOut = true;
            if (request.onTimeout == TimeoutAction::LeaveRunning) {
                return;
            }
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            break;
        }
        // The nap sleeps on the abort event, so an abort ends the child without delay.
        if (request.abortEvent != nullptr) {
            if (request.abortEvent->Wait(static_cast<int>(nap.count()))) {
                result.aborted = true;
                kill(-pid, SIGKILL);
                kill(pid, SIGKILL);
                break;
            }
        } else {
            std::this_thread::sleep_for(nap);
        }
        nap = std::min(nap * 2, std::chrono::duration_cast<std::chrono::milliseconds>(kLongestNap));
    }
    if (request.onTimeout == TimeoutAction::KillGroup) {
        kill(-pid, SIGKILL); // what the child left running in its group
    }
    Reap(pid, result);
}

} // namespace

std::optional<std::filesystem::path> FindProgramOnPath(std::string_view name,
                                                       std::string_view searchPath) {
    if (name.empty() || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    while (!searchPath.empty()) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view entry = searchPath.substr(0, colon);
        searchPath.remove_prefix(colon == std::string_view::npos ? searchPath.size() : colon + 1);
        if (entry.empty() || entry.front() != '/') {
            continue;
        }
        const std::filesystem::path candidate = std::filesystem::path(entry) / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> ResolveProgram(const std::filesystem::path& program) {
    const std::string text = program.string();
    if (text.find('/') != std::string::npos) {
        std::error_code error;
        if (std::filesystem::is_regular_file(program, error) &&
            ::access(program.c_str(), X_OK) == 0) {
            return program;
        }
        return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    return FindProgramOnPath(text, path != nullptr ? path : "");
}

pid_t SpawnChild(const S_ChildRequest& request, const S_ChildPipes& pipes, std::string& error) {
    const std::optional<std::filesystem::path> program = ResolveProgram(request.program);
    if (!program) {
        error = std::string("'").append(request.program.string()) + "' was not found";
        return -1;
    }
    std::vector<std::string> argumentStrings{program->string()};
    argumentStrings.insert(argumentStrings.end(), request.arguments.begin(),
                           request.arguments.end());
    std::vector<std::string> environmentStrings = ChildEnvironment(request.environment);
    std::vector<char*> argv = Pointers(argumentStrings);
    std::vector<char*> envp = Pointers(environmentStrings);

    SpawnSetup setup;
    // A group of its own: the time-out ends everything the child started, and a terminal's
    // Ctrl-C reaches only us, who then end the child in order.
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    const std::string output =
        request.outputFile.empty() ? "/dev/null" : request.outputFile.string();
    if (pipes.input >= 0) {
        posix_spawn_file_actions_adddup2(&setup.actions, pipes.input, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    if (pipes.output >= 0) {
        posix_spawn_file_actions_adddup2(&setup.actions, pipes.output, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_adddup2(&setup.actions, STDERR_FILENO, STDOUT_FILENO);
    }

    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), envp.data());
    if (spawned != 0) {
        error = "cannot start " + program->string() + ": " + std::strerror(spawned);
        return -1;
    }
    return pid;
}

S_ChildResult RunChild(const S_ChildRequest& request) {
    S_ChildResult result;
    const pid_t pid = SpawnChild(request, {}, result.error);
    if (pid < 0) {
        return result;
    }
    result.started = true;
    Wait(pid, request, result);
    return result;
}

} // namespace Vantrel::Platform::Process
