#include "platform/spool/SpoolBackend.h"

#include <cups/backend.h>

#include <cstdlib>

namespace Vantrel::Platform {

int BackendExitCode(BackendStatus status) {
    switch (status) {
    case BackendStatus::Ok:
        return CUPS_BACKEND_OK;
    case BackendStatus::Cancel:
        return CUPS_BACKEND_CANCEL;
    case BackendStatus::Failed:
        break;
    }
    return CUPS_BACKEND_FAILED;
}

std::filesystem::path SpoolServerBinFolder() {
    // Debian's CUPS is built with /usr/lib/cups; CUPS_SERVERBIN moves it, as it does for cupsd.
    const char* folder = std::getenv("CUPS_SERVERBIN");
    return folder != nullptr && *folder == '/' ? std::filesystem::path(folder)
                                               : std::filesystem::path("/usr/lib/cups");
}

} // namespace Vantrel::Platform
