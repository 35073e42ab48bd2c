#pragma once

#include <filesystem>

namespace Vantrel::Common {

// The folder of the running program file (from /proc/self/exe), worked out on the first call
// and kept for the life of the process. Throws std::filesystem::filesystem_error when the
// system cannot tell (no /proc).
[[nodiscard]] const std::filesystem::path& GetProgramFolder();

} // namespace Vantrel::Common
