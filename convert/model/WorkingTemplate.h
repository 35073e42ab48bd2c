#pragma once

#include <filesystem>
#include <optional>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;

// The working custom Excel template "tempYelm.xml" that the column-types dialog saves and the
// spreadsheet conversion reads back in its custom-template mode. It lives in the user's data
// folder (GetUserDataFolder): the program's folder is neither writable nor private. Both sides
// go through these functions, so they always meet at the same file.

// The file's path, or nullopt (logged) when the user's data folder cannot be made or is not
// private.
[[nodiscard]] std::optional<std::filesystem::path> WorkingTemplatePath();

// SaveCustomExcelTemplate and LoadExcelParams on that file; false (logged and reported as those
// do, message 51 or 55 when the folder is unusable) on failure.
[[nodiscard]] bool SaveWorkingTemplate(const C_Minimal_4_Conversion_Document& document);
[[nodiscard]] bool LoadWorkingTemplate(C_Minimal_4_Conversion_Document& document);

} // namespace Vantrel::QST
