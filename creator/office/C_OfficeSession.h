#pragma once

#include "creator/library/PrintSettings.h"
#include "platform/process/RunningChild.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// One LibreOffice for one print: soffice headless as our own child, with a private profile in a
// private folder (mode 0700, removed with everything in it when the session goes), in a process
// group of its own, and the UNO driver script (OfficeDriverScript.h) as a second child that
// talks to it over a pipe with an unguessable name. Every wait has a time-out and ends at once
// on the abort event. Both children are ended only by their ids and groups; the user's own
// LibreOffice, its profile and its files are never touched. One thread, except Office(), whose
// EndGroup a watchdog may call.
namespace Vantrel::Office {

enum class TSessionStatus {
    Ok,
    Failed,     // the driver answered with an error (the text in the reply)
    NotStarted, // a program could not be started
    TimedOut,
    Aborted,
    Ended // a child ended before it answered
};

class C_OfficeSession {
  public:
    // Makes the private folder in `workFolder` (the library's temporary folder); throws
    // std::system_error when it cannot.
    C_OfficeSession(const KRD::S_PrintSettings& settings, const std::filesystem::path& workFolder);
    ~C_OfficeSession();
    C_OfficeSession(const C_OfficeSession&) = delete;
    C_OfficeSession& operator=(const C_OfficeSession&) = delete;

    // Starts LibreOffice and the driver and waits until the driver is connected.
    [[nodiscard]] TSessionStatus Start(const Platform::Process::AbortEvent* abort,
                                       std::string& message);
    // One request; `reply` holds the error text on Failed, or what went wrong otherwise. After a
    // request that timed out, was aborted or found the driver gone, every later one gives Ended
    // at once.
    [[nodiscard]] TSessionStatus Request(const std::vector<std::string>& request,
                                         std::chrono::milliseconds timeout,
                                         const Platform::Process::AbortEvent* abort,
                                         std::string& reply);
    // Asks LibreOffice to end and waits up to `timeout`; then ends whatever is left of both
    // children by their groups. True when LibreOffice ended by itself.
    bool Quit(std::chrono::milliseconds timeout);

    // LibreOffice's process while it runs (null before Start).
    [[nodiscard]] const Platform::Process::C_RunningChild* Office() const {
        return published.load();
    }
    [[nodiscard]] const std::filesystem::path& Folder() const { return folder; }

  private:
    KRD::S_PrintSettings settings;
    std::filesystem::path folder;
    std::unique_ptr<Platform::Process::C_RunningChild> office;
    std::unique_ptr<Platform::Process::C_RunningChild> driver;
    std::atomic<const Platform::Process::C_RunningChild*> published{nullptr};
    bool responsive = true;
};

// The request as one JSON line (an array of strings).
[[nodiscard]] std::string EncodeRequest(const std::vector<std::string>& request);

} // namespace Vantrel::Office
