#include "common/OfficeProbe.h"

#include <cstdlib>
#include <unistd.h>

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
    if (name.empty() || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    while (!searchPath.empty()) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view entry = searchPath.substr(0, colon);
        searchPath.remove_prefix(colon == std::string_view::npos ? searchPath.size() : colon + 1);
        if (entry.empty() || entry.front() != '/') {
            continue;
        }
        const std::filesystem::path candidate = std::filesystem::path(entry) / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool CLibreOfficeProbe::StartNew() {
    const char* path = std::getenv("PATH");
    program = FindProgramOnPath("soffice", path == nullptr ? "" : path);
    return program.has_value();
}

} // namespace Vantrel::Common
