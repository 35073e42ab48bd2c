#pragma once

#include "platform/registry/Registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Key and value names as the registry compares them. Pure functions, safe on any thread.
namespace Vantrel::Platform {

// The form two names are compared in: Win32 compares key and value names without regard to
// case. We fold ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic capitals to small
// letters, which covers the names the programs and their installers write; other scripts
// compare exactly.
[[nodiscard]] std::u16string FoldName(std::u16string_view name);

// Splits a '\'-separated key path into its components. An empty path has none; one trailing
// '\' is ignored. Empty components (a leading '\' or "\\"), a component longer than
// kMaxKeyNameChars and paths deeper than kMaxKeyDepth give nullopt.
[[nodiscard]] std::optional<std::vector<std::u16string_view>>
SplitKeyPath(std::u16string_view path);

} // namespace Vantrel::Platform
