#include "common/ProgramFolder.h"

namespace Vantrel::Common {

const std::filesystem::path& GetProgramFolder() {
    // One of the two process-wide cached folders; initialised once, read-only afterwards.
    static const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return folder;
}

} // namespace Vantrel::Common
