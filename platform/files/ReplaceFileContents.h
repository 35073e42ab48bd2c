#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace Vantrel::Platform::Files {

// Writes `bytes` as the whole new content of `file` without ever leaving the user with a
// damaged or missing file: the bytes go to a new temporary file beside the target (created
// exclusively, under an unpredictable name), are flushed to disk, and the temporary file is then
// renamed over the target. A file that existed keeps its permission bits; a new one gets the
// usual 0666 less the umask. On any failure the temporary file is removed and the target is as
// it was. Returns the failure, or an empty code. One thread per target file.
[[nodiscard]] std::error_code ReplaceFileContents(const std::filesystem::path& file,
                                                  std::string_view bytes);

// Writes all of `bytes` to the descriptor, again after an interrupted or short write. Returns
// the failure, or an empty code.
[[nodiscard]] std::error_code WriteAll(int descriptor, std::string_view bytes);

} // namespace Vantrel::Platform::Files
