#pragma once

#include "platform/ipc/IpcChannel.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>

// The resident print dispatcher of one user: it listens on the user's socket named after the
// dispatcher's window class and title, takes the JobIds of finished print jobs from processes
// of the same user (the listener drops every other peer), and starts one creator program
// ("qsTRNCreator -j <JobId>", beside the dispatcher) per job. At most `maxCreators` run at
// once; the others wait their turn. A creator that runs longer than `creatorTimeout` is ended
// with its process group, and the job it leaves behind is removed. Records of the user that
// wait for a creator (a message lost while no dispatcher ran) are picked up at the start and
// at every rescan. Each JobId is started at most once in a dispatcher's life. One thread.
namespace Vantrel::Frontend {

struct S_DispatcherSettings {
    std::filesystem::path creatorProgram;
    std::size_t maxCreators = 4;
    // A creator may wait for the user in its save dialog: an hour before it counts as stuck.
    std::chrono::seconds creatorTimeout{3600};
    std::chrono::seconds rescanInterval{30};
    // How long one wait for a message lasts before the creators are looked after again.
    std::chrono::milliseconds pollInterval{200};
};

// The settings under the user's "Software\Vantrel\Quillstone\3.0\PrintDispatcher":
// "MaxCreators" (1 to 64), "CreatorTimeout" and "RescanInterval" (seconds, 1 to 86400); values
// outside their range keep the defaults. The creator is "qsTRNCreator" in `programFolder`.
[[nodiscard]] S_DispatcherSettings
LoadDispatcherSettings(const std::filesystem::path& programFolder);

// The JobId of a job message: UTF-16LE text up to its first NUL, at most size / 2 characters;
// nullopt when the kind is not the job kind or the text is not a valid JobId.
[[nodiscard]] std::optional<std::u16string> DecodeJobMessage(const Platform::IpcMessage& message);
[[nodiscard]] Platform::IpcMessage EncodeJobMessage(std::u16string_view jobId);

class CPrintDispatcher {
  public:
    CPrintDispatcher(S_DispatcherSettings settings,
                     std::unique_ptr<Platform::IpcListener> listener);
    ~CPrintDispatcher();
    CPrintDispatcher(const CPrintDispatcher&) = delete;
    CPrintDispatcher& operator=(const CPrintDispatcher&) = delete;

    // Runs until a quit message or a stop signal; the creators still running are left to end
    // on their own. Returns 0.
    int Run();

    // One turn of the loop, for tests: take at most one message, then look after the creators.
    // False once a quit message came.
    bool Turn();
    [[nodiscard]] std::size_t RunningCount() const { return running.size(); }
    [[nodiscard]] std::size_t WaitingCount() const { return waiting.size(); }
    [[nodiscard]] std::size_t StartedCount() const { return seen.size(); }

  private:
    struct S_Creator {
        std::u16string jobId;
        std::chrono::steady_clock::time_point started;
        bool ended = false; // signalled for running too long
    };

    void Enqueue(const std::u16string& jobId);
    void Rescan();
    void Reap();
    void EndOverdue();
    void LaunchWaiting();
    [[nodiscard]] std::optional<pid_t> LaunchCreator(const std::u16string& jobId);

    S_DispatcherSettings settings;
    std::unique_ptr<Platform::IpcListener> listener;
    std::deque<std::u16string> waiting;
    std::map<pid_t, S_Creator> running;
    std::set<std::u16string> seen;
    std::chrono::steady_clock::time_point lastScan;
};

} // namespace Vantrel::Frontend
