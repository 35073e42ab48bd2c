#pragma once

#include <string_view>

namespace Vantrel::Platform::Zip {

// Whether an entry name can be written, and extracted under a folder without leaving it: a
// relative path of "/"-separated components, none of them empty, "." or "..", none with a
// backslash, a colon (drive letters, alternate streams), a NUL or another control character,
// and none a Windows device name (CON, NUL, COM1 ...), which a copy on Windows could not
// create. A directory's trailing "/" is the caller's to strip. At most 65535 bytes (the
// format's field).
[[nodiscard]] bool IsSafeEntryName(std::string_view name);

} // namespace Vantrel::Platform::Zip
