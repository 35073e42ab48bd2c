#pragma once

#include "platform/process/AbortEvent.h"
#include "platform/process/ChildProcess.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

// A child that runs beside us while we talk to it: started as RunChild starts one (own process
// group, argument vector, standard error in the request's output file), optionally with its
// standard input and output as pipes that carry one text line per message. Every wait has a
// time-out and wakes at once on the abort event. The child is ended only by its process id and
// its group, never by a name; it is reaped only by the destructor, so its id cannot be taken by
// another process while this object lives and EndGroup may be called from a second thread (a
// watchdog). Everything else: the owner's thread.
namespace Vantrel::Platform::Process {

enum class TWaitOutcome { Done, TimedOut, Aborted, Ended };

class C_RunningChild {
  public:
    // Null with `error` set when the program cannot be started. The request's time-out, abort
    // event and time-out action are not used: each wait names its own.
    [[nodiscard]] static std::unique_ptr<C_RunningChild>
    Start(const S_ChildRequest& request, bool withPipes, std::string& error);
    // Ends the group if it still runs, and reaps the child.
    ~C_RunningChild();
    C_RunningChild(const C_RunningChild&) = delete;
    C_RunningChild& operator=(const C_RunningChild&) = delete;

    [[nodiscard]] pid_t Pid() const { return pid; }
    // Whether the child has exited (not reaped: it stays a zombie until the destructor).
    [[nodiscard]] bool HasExited() const;
    // Waits until the child exits: Done, or TimedOut, or Aborted when the event is set.
    [[nodiscard]] TWaitOutcome WaitForExit(std::chrono::milliseconds timeout,
                                           const AbortEvent* abort) const;
    // SIGKILL to the child's group and the child; true when the child was still running. Safe
    // from any thread while the object lives.
    bool EndGroup() const noexcept;

    // One line (a '\n' is added) to the child's standard input; false when it cannot take it.
    [[nodiscard]] bool WriteLine(std::string_view line) const;
    // The next line of its standard output without the '\n': Done, TimedOut, Aborted, or Ended
    // when the child closed its output (exited). Lines longer than 64 KiB are cut there.
    [[nodiscard]] TWaitOutcome
    ReadLine(std::string& line, std::chrono::milliseconds timeout, const AbortEvent* abort);

  private:
    C_RunningChild() = default;

    pid_t pid = -1;
    int input = -1;
    int output = -1;
    std::string pending; // bytes read after the last full line
};

} // namespace Vantrel::Platform::Process
