#pragma once

#include <filesystem>
#include <string>

namespace Vantrel::Platform::Office {

class ExcelWorkbookModel;

// Reads an Office Open XML spreadsheet (.xlsx) into a workbook model, so that a conversion can
// write into a workbook that exists: its sheets in the workbook's order with their names, and
// every cell's value (shared and inline texts as texts, numbers and booleans as numbers, a
// formula by its last value). Styles, fonts and widths are not read. The file is outside input:
// the package is read under the zip reader's limits and each part under 64 MB of XML, at most
// ExcelWorkbookModel::kMaxSheets sheets and only cells inside the model's bounds are taken.
// Returns "" on success, else why the file cannot be read (the model is then left as it was).
[[nodiscard]] std::string ReadXlsxWorkbook(const std::filesystem::path& file,
                                           ExcelWorkbookModel& workbook);

} // namespace Vantrel::Platform::Office
