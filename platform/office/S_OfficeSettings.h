#pragma once

#include <chrono>
#include <filesystem>

namespace Vantrel::Platform::Office {

// How the office layer reaches LibreOffice. A plain value that callers fill from their own
// settings (the probe from its environment, tests directly).
struct S_OfficeSettings {
    // The soffice program: run as given when it holds a '/', else looked up on PATH.
    std::filesystem::path soffice = "soffice";
    // How long one LibreOffice run may take before it is ended by its process id. A 500-page
    // document takes LibreOffice about a minute to open and save; five minutes leaves room for
    // a slow machine without letting a hung run wait for ever.
    std::chrono::seconds timeout{300};
    // Where each run's private folder (profile, output) is made; empty takes the system's
    // temporary folder. The run's folder itself is always mode 0700 under an unpredictable name.
    std::filesystem::path workFolder;
    // Whether a finished document is shown to the user (xdg-open). Tests switch it off; it is
    // also off without a display to show on.
    bool showResults = true;
};

// The settings from the environment: QST_SOFFICE names the soffice program, QST_OFFICE_SHOW=0
// switches the showing off, QST_OFFICE_TIMEOUT gives the time-out in seconds (1 to 86400; other
// values are ignored). Anything else keeps its default.
[[nodiscard]] S_OfficeSettings OfficeSettingsFromEnvironment();

} // namespace Vantrel::Platform::Office
