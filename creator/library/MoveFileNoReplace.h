#pragma once

#include <filesystem>
#include <system_error>

// Moves a finished file to its target without ever replacing a file that is there: a rename
// when both are on one file system, else a copy into a new file beside the target (flushed to
// disk) that is then renamed into place; either way the rename refuses an existing target
// (EEXIST). The source is gone only on success. One thread per target.
namespace Vantrel::KRD {

[[nodiscard]] std::error_code MoveFileNoReplace(const std::filesystem::path& from,
                                                const std::filesystem::path& to);

} // namespace Vantrel::KRD
