#pragma once

#include <filesystem>
#include <string>

namespace Vantrel::Platform::Office {

class ExcelWorkbookModel;

// Writes the workbook as an Office Open XML spreadsheet (.xlsx) through libxlsxwriter: every
// sheet with its name, cells (texts as shared strings, numbers, dates as day numbers under their
// date format), number formats, cell fonts and the fonts of single characters (as rich text),
// column widths and wrapping, the standard width, the selected cell and the active sheet. Text is
// always written as text, never as a formula. The target is replaced only by a complete file.
// Returns "" on success, else why it failed. One thread.
[[nodiscard]] std::string WriteXlsxWorkbook(const ExcelWorkbookModel& workbook,
                                            const std::filesystem::path& target);

} // namespace Vantrel::Platform::Office
