#include "platform/office/ShowDocument.h"

#include "platform/process/ChildProcess.h"

#include <cstdlib>

namespace Vantrel::Platform::Office {

namespace {

// xdg-open hands the file to the desktop and returns at once; one that takes longer has
// started the viewer in its own place.
constexpr std::chrono::seconds kOpenerWait{10};

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

} // namespace

ShowOutcome ShowDocument(const S_OfficeSettings& settings, const std::filesystem::path& document) {
    if (!settings.showResults) {
        return ShowOutcome::SwitchedOff;
    }
    if (!HasDisplay()) {
        return ShowOutcome::NoDisplay;
    }
    Process::S_ChildRequest request;
    request.program = "xdg-open";
    request.arguments = {std::filesystem::absolute(document).string()};
    request.timeout = kOpenerWait;
    request.onTimeout = Process::TimeoutAction::LeaveRunning;
    const Process::S_ChildResult result = Process::RunChild(request);
    if (result.timedOut) {
        return ShowOutcome::Shown;
    }
    return result.Succeeded() ? ShowOutcome::Shown : ShowOutcome::Failed;
}

} // namespace Vantrel::Platform::Office
