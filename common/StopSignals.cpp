#include "common/StopSignals.h"

#include "platform/files/RunTemporaries.h"
#include "platform/process/StopRequest.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace Vantrel::Common {

namespace {

// The handler's word to the thread that ends the run: one byte per signal.
int g_signalPipe[2] = {-1, -1};

void OnStopSignal(int signal) {
    const int saved = errno;
    Platform::Process::RequestStop(signal);
    const char byte = 1;
    if (::write(g_signalPipe[1], &byte, 1) < 0) {
        // A full pipe already holds a word the thread has yet to read.
    }
    errno = saved;
}

// Reads one byte; false when the wait ran out first.
bool NextSignal(int fd, int timeoutMs) {
    pollfd waited{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&waited, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char byte = 0;
        return ::read(fd, &byte, 1) == 1;
    }
}

[[noreturn]] void EndStoppedRun() {
    Platform::Files::RemoveRunTemporariesForExit();
    const int signal = Platform::Process::StopSignal();
    ::_exit(128 + (signal != 0 ? signal : SIGTERM));
}

void WatchSignals(std::chrono::milliseconds grace) {
    while (!NextSignal(g_signalPipe[0], -1)) {
    }
    (void)NextSignal(g_signalPipe[0], static_cast<int>(grace.count()));
    EndStoppedRun();
}

} // namespace

void InstallStopSignals(std::chrono::milliseconds grace) {
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    // The watcher waits in poll, so its end may block without harm.
    ::fcntl(g_signalPipe[0], F_SETFL, 0);
    std::thread(WatchSignals, grace).detach();
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

} // namespace Vantrel::Common
