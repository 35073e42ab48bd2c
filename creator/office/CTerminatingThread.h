#pragma once

#include "common/CError.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

namespace Vantrel::Platform::Process {
class AbortEvent;
}

// The Office watchdog: a second thread beside one Office print that ends the print's Office
// process when the caller's abort event is set, and in a final pass ends it when it is still
// running after the print flow asked it to quit. It watches only the process it is given (our
// own LibreOffice child), never one found by name or window. It shares three flags with the
// print flow's thread, each a single atomic value: stop, final pass and the first-search
// state (0 idle, 1 requested, 2 done). It polls every 100 ms and never logs. Its exit code:
// 1 stopped or final pass done, 2 nothing to watch, 4 aborted, 8 the process was ended by it.
namespace Vantrel::Office {
using KRD::CError;
}

namespace Vantrel::Office::AbortEventWatching {

// The process that the watchdog watches.
class IOfficeProcess {
  public:
    virtual ~IOfficeProcess() = default;
    // Whether the process is there to be ended (started and still running). Called by the
    // worker thread.
    [[nodiscard]] virtual bool Find() = 0;
    // Ends the process; true when it was still running. Called by the worker thread.
    virtual bool Terminate() = 0;
};

inline constexpr std::uint32_t kExitStopped = 1;
inline constexpr std::uint32_t kExitNoParameters = 2;
inline constexpr std::uint32_t kExitAborted = 4;
inline constexpr std::uint32_t kExitTerminated = 8;

class CTerminatingThread {
  public:
    CTerminatingThread() = default;
    virtual ~CTerminatingThread();
    CTerminatingThread(const CTerminatingThread&) = delete;
    CTerminatingThread& operator=(const CTerminatingThread&) = delete;

    // Application code 0 Word, 1 Excel, 2 Publisher (3, Project, is refused with 3 at
    // 0x14000B); an empty document path is refused with 3 at 0x14000C; a thread that cannot be
    // made gives 3 at 0x14000D. No thread runs after a refusal. The process must outlive the
    // thread (StopAndWait or the destructor joins it).
    virtual CError Start(const Platform::Process::AbortEvent* abortEvent,
                         std::int32_t applicationCode,
                         const std::u16string& document,
                         IOfficeProcess* process);
    // Returns once a whole round that began after the call has looked for the process, or the
    // worker has ended, or the time-out has passed (false then, and when no thread runs).
    virtual bool WaitForFirstSearch(std::chrono::milliseconds timeout);
    virtual bool RequestFinalPass();
    // Sets the stop flag and joins the thread; nothing when none runs.
    virtual void StopAndWait();
    [[nodiscard]] virtual bool WasAborted() const;
    [[nodiscard]] virtual bool ProcessTerminated() const;

    // The worker's exit code once joined (0 before, or when none ran).
    [[nodiscard]] std::uint32_t ExitCode() const { return exitCode; }

  private:
    struct WatchParams {
        std::u16string document;
        const Platform::Process::AbortEvent* abortEvent = nullptr;
        std::atomic<bool> stop{false};
        std::int32_t applicationCode = 3;
        IOfficeProcess* process = nullptr;
        std::atomic<bool> finalPass{false};
        std::atomic<std::int32_t> firstSearch{0};
        std::atomic<bool> ended{false};
    };

    static std::uint32_t TerminatingThreadProc(WatchParams* params);

    std::thread thread;
    WatchParams params;
    std::uint32_t exitCode = 0;
};

} // namespace Vantrel::Office::AbortEventWatching
