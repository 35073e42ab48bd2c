/*
 * Starts a child through SpawnChild and lets its owner exchange text lines with it, wait for it
 * and end it. Start hands the parent's pipe ends to the object, WriteLine and ReadLine use them,
 * and the destructor closes them before it kills the group and reaps the child. HasExited looks
 * without reaping, and both WaitForExit and EndGroup rest on that, because the process id must
 * stay reserved until the destructor's waitpid.
 */
#include "platform/process/RunningChild.h"

#include "platform/process/ChildSpawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Vantrel::Platform::Process {

namespace {

constexpr std::size_t kLongestLine = 64 * 1024;
constexpr auto kExitPoll = std::chrono::milliseconds(20);

// Resets the descriptor to -1, so closing it twice does nothing and later calls see that it is
// gone.
void CloseFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Rounds down to whole milliseconds and never goes negative: with 0.6 ms left it gives 0, which
// ReadLine takes as timed out.
int RemainingMs(std::chrono::steady_clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

std::unique_ptr<C_RunningChild>
C_RunningChild::Start(const S_ChildRequest& request, bool withPipes, std::string& error) {
    std::unique_ptr<C_RunningChild> child(new C_RunningChild());
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    // O_CLOEXEC keeps these ends out of other programs started meanwhile; a stray copy of a write
    // end would hold back end-of-file.
    if (withPipes && (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)) {
        error = std::string("cannot make pipes: ") + std::strerror(errno);
        CloseFd(toChild[0]);
        CloseFd(toChild[1]);
        return nullptr;
    }
    const S_ChildPipes pipes{toChild[0], fromChild[1]};
    child->pid = SpawnChild(request, pipes, error);
    // The child's ends must be closed here: while we held the write end of its output, ReadLine
    // would never see end-of-file.
    CloseFd(toChild[0]);
    CloseFd(fromChild[1]);
    // Ownership passes to the object before the pid is checked, so a failed start needs no cleanup
    // of its own.
    child->input = toChild[1];
    child->output = fromChild[0];
    if (child->pid < 0) {
        return nullptr; // the destructor closes our ends
    }
    return child;
}

C_RunningChild::~C_RunningChild() {
    CloseFd(input);
    CloseFd(output);
    if (pid > 0) {
        (void)EndGroup();
        ::kill(-pid, SIGKILL); // what the child left running in its group
        int status = 0;
        // A signal can interrupt the wait; giving up then would leave a zombie.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool C_RunningChild::HasExited() const {
    // With WNOHANG, waitid also returns 0 when nothing has exited; the zeroed si_pid then differs
    // from pid and the answer is false.
    siginfo_t info{};
    for (;;) {
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
            return info.si_pid == pid;
        }
        if (errno != EINTR) {
            // A child that cannot be waited for counts as exited, so that WaitForExit does not
            // loop until its time-out.
            return true;
        }
    }
}

TWaitOutcome C_RunningChild::WaitForExit(std::chrono::milliseconds timeout,
                                         const AbortEvent* abort) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The exit is checked before the clock, so a child that is already gone gives Done even with a
    // zero time-out.
    while (!HasExited()) {
        if (std::chrono::steady_clock::now() >= end) {
            return TWaitOutcome::TimedOut;
        }
        if (abort != nullptr ? abort->Wait(static_cast<int>(kExitPoll.count()))
                             : (std::this_thread::sleep_for(kExitPoll), false)) {
            return TWaitOutcome::Aborted;
        }
    }
    return TWaitOutcome::Done;
}

bool C_RunningChild::EndGroup() const noexcept {
    // With pid -1, kill(pid) would signal every process we may signal, so this guard must stay
    // ahead of the kills.
    if (pid <= 0) {
        return false;
    }
    // Sampled before the signals, since afterwards the answer would reflect our own SIGKILL.
    const bool running = !HasExited();
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    return running;
}

bool C_RunningChild::WriteLine(std::string_view line) const {
    if (input < 0) {
        return false;
    }
    std::string data(line);
    data.push_back('\n');
    std::size_t done = 0;
    // A pipe may take only part of the data, so the rest is sent from where the last write
    // stopped.
    while (done < data.size()) {
        const ssize_t n = ::write(input, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

TWaitOutcome C_RunningChild::ReadLine(std::string& line,
                                      std::chrono::milliseconds timeout,
                                      const AbortEvent* abort) {
    line.clear();
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Lines already buffered are served first, without looking at the clock, the abort event
        // or the pipe.
        if (const std::size_t newline = pending.find('\n'); newline != std::string::npos) {
            line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            return TWaitOutcome::Done;
        }
        // Bounds the buffer when no newline comes: at 70,000 bytes the first 65,536 go out as a
        // line and 4,464 stay as the start of the next.
        if (pending.size() >= kLongestLine) {
            line = pending.substr(0, kLongestLine);
            pending.erase(0, kLongestLine);
            return TWaitOutcome::Done;
        }
        if (output < 0) {
            return TWaitOutcome::Ended;
        }
        // poll skips an entry whose descriptor is -1, so no abort event needs no separate case.
        pollfd fds[2] = {{output, POLLIN, 0}, {abort != nullptr ? abort->Fd() : -1, POLLIN, 0}};
        const int wait = RemainingMs(end);
        if (wait == 0) {
            return TWaitOutcome::TimedOut;
        }
        const int ready = ::poll(fds, 2, wait);
        if (ready < 0 && errno != EINTR) {
            return TWaitOutcome::Ended;
        }
        // Checked before the data, so an abort wins over output that is ready at the same moment.
        if (abort != nullptr && abort->IsSet()) {
            return TWaitOutcome::Aborted;
        }
        // POLLHUP and POLLERR also lead to the read, which is what reveals the end of the output.
        if (ready <= 0 || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(output, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Once closed, the next round and all later calls return Ended as soon as the buffer
            // holds no full line.
            CloseFd(output);
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace Vantrel::Platform::Process
