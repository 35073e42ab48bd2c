#include "common/OfficeProbe.h"

#include "platform/process/ChildProcess.h"

#include <cstdlib>

namespace Vantrel::Common {

int AttachOrCreateWordApplication(IOfficeProbe& probe) noexcept {
    try {
        if (probe.FindRunning()) {
            return 1;
        }
        return probe.StartNew() ? 2 : 0;
    } catch (...) {
        // The conversion falls back to its own writer when no word processor is available.
        return 0;
    }
}

std::optional<std::filesystem::path> FindProgramOnPath(std::string_view name,
                                                       std::string_view searchPath) {
    return Platform::Process::FindProgramOnPath(name, searchPath);
}

bool CLibreOfficeProbe::StartNew() {
    const char* path = std::getenv("PATH");
    program = FindProgramOnPath("soffice", path == nullptr ? "" : path);
    return program.has_value();
}

} // namespace Vantrel::Common
