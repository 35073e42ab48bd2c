/*
 * Polls one Office process from a worker thread and ends it on an abort or in a final pass. Start
 * checks its arguments, fills the shared parameters and launches the loop; after that the caller
 * steers it through atomic flags that the worker looks at in each round. The worker's exit code is
 * a set of bits, for example 4 | 8 = 12 when an abort ended a running process. The result queries
 * give an answer only after StopAndWait has joined the thread.
 */
#include "creator/office/CTerminatingThread.h"

#include "platform/process/AbortEvent.h"

#include <system_error>

namespace Vantrel::Office::AbortEventWatching {

namespace {

// The longest pause between two looks at the flags, so a stop or final pass can take about this
// long to be noticed.
constexpr auto kRound = std::chrono::milliseconds(100);
constexpr auto kFirstSearchNap = std::chrono::milliseconds(2);

// The location ids of the watchdog's start (module 0x14, method 0x00).
constexpr std::uint32_t kNoApplication = 0x14000B;
constexpr std::uint32_t kNoDocument = 0x14000C;
// Used both when a thread is already there and when the system cannot make one.
constexpr std::uint32_t kNoThread = 0x14000D;

// Ends the process when it is known; 8 when that ended a running process.
std::uint32_t EndWatched(IOfficeProcess& process, bool& held) {
    if (!held) {
        held = process.Find();
    }
    // Terminate is reached only for a process that was found; one that had already ended adds no
    // bit.
    return held && process.Terminate() ? kExitTerminated : 0;
}

} // namespace

// Destroying a std::thread that is still joinable would end the whole program.
CTerminatingThread::~CTerminatingThread() {
    StopAndWait();
}

CError CTerminatingThread::Start(const Platform::Process::AbortEvent* abortEvent,
                                 std::int32_t applicationCode,
                                 const std::u16string& document,
                                 IOfficeProcess* process) {
    if (applicationCode < 0 || applicationCode > 2) {
        return {TRN::kWrongParameter, kNoApplication, 0};
    }
    if (document.empty()) {
        return {TRN::kWrongParameter, kNoDocument, 0};
    }
    if (thread.joinable()) {
        return {TRN::kWrongParameter, kNoThread, 0};
    }
    // Filled before the thread is made, so the worker can read these plain fields without a lock.
    params.document = document;
    params.abortEvent = abortEvent;
    params.applicationCode = applicationCode;
    params.process = process;
    try {
        thread = std::thread([this] {
            const std::uint32_t code = TerminatingThreadProc(&params);
            exitCode = code; // read only after the join
            params.ended = true;
        });
    } catch (const std::system_error& error) {
        return {TRN::kWrongParameter, kNoThread, static_cast<std::uint32_t>(error.code().value())};
    }
    return {};
}

std::uint32_t CTerminatingThread::TerminatingThreadProc(WatchParams* params) {
    if (params == nullptr || params->process == nullptr) {
        return kExitNoParameters;
    }
    IOfficeProcess& process = *params->process;
    bool held = false;
    for (;;) {
        // The final pass always runs before the stop that follows it: a process still running
        // after the flow asked it to quit is ended here.
        if (params->finalPass) {
            return kExitStopped | EndWatched(process, held);
        }
        if (params->stop) {
            return kExitStopped;
        }
        // Read before the search: a request that arrives during Find is left for the next round,
        // so its answer stands for a search begun after it.
        const bool requested = params->firstSearch == 1;
        if (!held) {
            held = process.Find();
        }
        if (requested) {
            params->firstSearch = 2;
        }
        if (params->abortEvent != nullptr && params->abortEvent->IsSet()) {
            return kExitAborted | EndWatched(process, held);
        }
        if (params->abortEvent != nullptr) {
            (void)params->abortEvent->Wait(static_cast<int>(kRound.count()));
        } else {
            std::this_thread::sleep_for(kRound);
        }
    }
}

bool CTerminatingThread::WaitForFirstSearch(std::chrono::milliseconds timeout) {
    if (!thread.joinable()) {
        return false;
    }
    params.firstSearch = 1;
    const auto end = std::chrono::steady_clock::now() + timeout;
    bool answered = false;
    // A worker that already left its loop cannot answer, so its end also stops the wait.
    while (!(answered = params.firstSearch == 2) && !params.ended &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(kFirstSearchNap);
    }
    params.firstSearch = 0;
    return answered || params.ended;
}

bool CTerminatingThread::RequestFinalPass() {
    params.finalPass = true;
    return true;
}

void CTerminatingThread::StopAndWait() {
    if (!thread.joinable()) {
        return;
    }
    params.stop = true;
    thread.join();
}

bool CTerminatingThread::WasAborted() const {
    // Until the join, the worker may still be writing exitCode, so the answer is false while a
    // thread is joinable.
    return !thread.joinable() && (exitCode & kExitAborted) != 0;
}

bool CTerminatingThread::ProcessTerminated() const {
    return !thread.joinable() && (exitCode & kExitTerminated) != 0;
}

} // namespace Vantrel::Office::AbortEventWatching
