#pragma once

#include <filesystem>
#include <string>

namespace Vantrel::QST {

class ExcelSheet;

// The worksheet model as an Excel 97 (BIFF8) workbook stream of one worksheet, "Sheet1": the
// globals (fonts, number formats, cell formats), then the sheet (column widths, row heights,
// number and text cells). BIFF8 because its cell formats carry 16-bit font and number-format
// indexes (the model holds up to 255 formats) and its texts are UTF-16; it allows 65,536 rows
// and 256 columns, the model's bounds. Texts of a cell are cut to 255 units. Pure.
[[nodiscard]] std::string BuildBiffWorkbookStream(const ExcelSheet& sheet);

// Writes the workbook stream in a compound document to `file`. The file is replaced only by a
// complete one (a temporary file beside it is renamed over it); on failure it is as it was and
// no partial file is left. Returns "" or the reason it failed.
[[nodiscard]] std::string WriteBiffWorkbook(const std::filesystem::path& file,
                                            const ExcelSheet& sheet);

} // namespace Vantrel::QST
