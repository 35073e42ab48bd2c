#pragma once

#include <filesystem>
#include <sys/types.h>

namespace Vantrel::Platform::Office {

// Opens a workbook file for the user in LibreOffice Calc: starts `soffice --calc FILE` as a child
// of this process (found on PATH) and does not wait for it. Returns the child's process id, or -1
// when it could not be started. Only that child is ever ended by its caller, by this id.
[[nodiscard]] pid_t ShowWorkbookInCalc(const std::filesystem::path& file);

} // namespace Vantrel::Platform::Office
