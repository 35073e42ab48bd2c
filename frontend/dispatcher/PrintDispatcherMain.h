#pragma once

#include <chrono>
#include <filesystem>
#include <span>
#include <string>

// The three forms of the dispatcher program qsTRNPrnDisp: without a command it becomes the
// user's resident dispatcher (or ends at once when one runs); "-c <JobId>" hands a JobId to
// the resident one, starting it first when none runs; "-t" tells the resident one to quit.
// Arguments are scanned in order: "-c" followed by a value, or "-t", ends the scan; anything
// else is skipped. Failures are shown as error boxes; the result is 0. One thread.
namespace Vantrel::Frontend {

struct S_DispatcherCommandSettings {
    std::filesystem::path programFolder;
    // How long "-c" waits for a dispatcher it started to listen, and for each message.
    std::chrono::milliseconds startWait{5000};
    std::chrono::milliseconds messageTimeout{5000};
};

int PrintDispatcherMain(std::span<const std::string> args,
                        const S_DispatcherCommandSettings& settings);

} // namespace Vantrel::Frontend
