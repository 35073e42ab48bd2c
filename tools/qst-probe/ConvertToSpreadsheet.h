#pragma once

#include "tools/qst-probe/ProbeFileOutArgs.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Vantrel::Probe {

// The options of the workbook route: `--excel-special` (with `--start-cell CELL` and `--sheet
// NAME`), `--sheet-per-page`, and `--template FILE.tqst` (a custom template; one whose lines
// are not measured yet has them proposed and printed instead of a conversion, and saved as
// a template file with `--save-template FILE.tqst`).
struct S_SpreadsheetArgs {
    bool excelSpecial = false;
    std::string startCell;
    std::string sheetName;
    bool sheetPerPage = false;
    std::optional<std::string> templateFile;
    std::optional<std::string> savedTemplate;
};

// Takes one of those options at `index` (stepping over its value); false for any other.
[[nodiscard]] bool ReadSpreadsheetOption(std::span<const std::string> args,
                                         std::size_t& index,
                                         S_SpreadsheetArgs& out);

// `convert FILE OUT.xls|OUT.ods|OUT.xlsx [--pages RANGE] [workbook options]`: the document (or
// the range) converted into a spreadsheet file of the kind `extension` (OUT's, in lower case)
// names; the verb's exit code (0 done, 3 failed with one "error:" line, 4 cancelled by an
// interrupt, the file then holding the pages finished).
[[nodiscard]] int ConvertToSpreadsheet(const S_FileOutArgs& args,
                                       const S_SpreadsheetArgs& sheet,
                                       std::string_view extension);

} // namespace Vantrel::Probe
