/*
 * Keeps the process-wide stop request in two lock-free atomics, so a signal handler can set it
 * while other threads poll it.
 */
#include "platform/process/StopRequest.h"

#include <atomic>

namespace Vantrel::Platform::Process {

namespace {

std::atomic<int> g_stopSignal{0};
std::atomic<bool> g_stopRequested{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "set from a signal handler");

} // namespace

void RequestStop(int signal) noexcept {
    if (signal != 0) {
        g_stopSignal.store(signal);
    }
    // Stored after the signal number, so a thread that sees the flag also finds the number.
    g_stopRequested.store(true);
}

bool StopRequested() noexcept {
    return g_stopRequested.load();
}

int StopSignal() noexcept {
    return g_stopSignal.load();
}

void ClearStopRequest() noexcept {
    g_stopRequested.store(false);
    g_stopSignal.store(0);
}

} // namespace Vantrel::Platform::Process
