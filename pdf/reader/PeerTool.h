#pragma once

#include <array>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Test support: runs an outside reader (qpdf, pdfimages, gs) directly, never through a shell,
// and collects what it writes to standard output. Used only by tests. One thread.
namespace Vantrel::Testing {

extern "C" char** environ;

// Standard output of the program, or nullopt when it cannot be started or exits non-zero
// (unless acceptExitCodes lists the code: qpdf exits 3 after warnings).
inline std::optional<std::vector<std::uint8_t>> RunPeer(const std::vector<std::string>& args,
                                                        std::vector<int> acceptExitCodes = {}) {
    std::vector<char*> argv;
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::vector<std::uint8_t> output;
    std::array<std::uint8_t, 65536> chunk{};
    for (ssize_t n = 0; spawned == 0 && (n = read(pipeEnds[0], chunk.data(), chunk.size())) > 0;) {
        output.insert(output.end(), chunk.begin(), chunk.begin() + n);
    }
    close(pipeEnds[0]);
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) {
        return std::nullopt;
    }
    const int code = WEXITSTATUS(status);
    if (code != 0 &&
        std::find(acceptExitCodes.begin(), acceptExitCodes.end(), code) == acceptExitCodes.end()) {
        return std::nullopt;
    }
    return output;
}

inline bool PeerAvailable(const std::string& program) {
    return RunPeer({program, "--version"}, {1, 2, 99}).has_value();
}

} // namespace Vantrel::Testing
