#pragma once

#include "platform/office/S_OfficeSettings.h"

#include <filesystem>
#include <string>

namespace Vantrel::Platform::Office {

enum class ShowOutcome {
    Shown,       // handed to the desktop's opener
    SwitchedOff, // the settings say not to show anything
    NoDisplay,   // neither DISPLAY nor WAYLAND_DISPLAY is set
    Failed       // the opener could not be started or reported a failure
};

// Shows a finished document to the user the way the desktop opens files (xdg-open, started as
// our child from an argument vector in a group of its own). The opener is waited for ten
// seconds at most and then left running: some openers run the viewer in the foreground, and
// the user's viewer is never ended. One thread.
[[nodiscard]] ShowOutcome ShowDocument(const S_OfficeSettings& settings,
                                       const std::filesystem::path& document);

} // namespace Vantrel::Platform::Office
