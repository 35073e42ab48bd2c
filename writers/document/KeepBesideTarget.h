#pragma once

#include <filesystem>
#include <string_view>

namespace Vantrel::QST {

// Moves a file that a failed save leaves (the RTF of the Word step, the presentation of the
// PPTX step) beside the target, where the user finds it: under the target's name with
// `extension` (".rtf"), then "<name> (2).rtf" up to "(9)"; a file of that name is never
// replaced. When no name is free the file stays where it is. Returns where the file now is.
[[nodiscard]] std::filesystem::path KeepBesideTarget(const std::filesystem::path& file,
                                                     const std::filesystem::path& target,
                                                     std::string_view extension);

} // namespace Vantrel::QST
