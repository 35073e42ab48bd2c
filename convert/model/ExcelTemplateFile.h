#pragma once

#include "convert/model/PageCustomLines.h"

#include <filesystem>
#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;

// The custom Excel template file: root `Template` holding `ExcelParams` (YHLine1, YHLine2,
// KVLines, XShiftEvenPages, aVLines, aVLineTypes, iVLinesSplit, iKSpacesToCutTokens, in this
// order) and an empty `Options`, laid out with line breaks and tabs. Failures are logged and
// reported (ReportOrLogMessage, severity 1); nothing throws.

// Writes the document's custom-Excel parameters (an empty `ExcelParams` without a document).
// The file is replaced only by a complete new one (ReplaceFileContents). False, with message 51,
// when the document cannot be written (a column type code holding a blank or a control
// character) or the file cannot be replaced.
[[nodiscard]] bool SaveCustomExcelTemplate(const std::filesystem::path& file,
                                           const C_Minimal_4_Conversion_Document* document);
// The same, with the pages' own lines (sections and row lines) after the options in a `Pages`
// element: one `Page` each with its `Number`, `RowLines` and `Section`s (`Top`, `KVLines`,
// `aVLines`, `aVLineTypes`). Without pages the file is the one above.
[[nodiscard]] bool SaveCustomExcelTemplate(const std::filesystem::path& file,
                                           const C_Minimal_4_Conversion_Document* document,
                                           const std::vector<S_PageCustomLines>& pages);

// Reads a custom Excel template into the document's parameters, all or nothing: they change only
// when the whole file was read. False, with the parameters untouched, for a file that cannot be
// loaded or holds a bad value (message 55; KVLines must lie in -1..250, integers in int32), an
// unknown element inside ExcelParams (message 52 naming it), or missing required elements
// (YHLine1, YHLine2, KVLines, aVLines, aVLineTypes: message 53 when all are missing, else 54).
// aVLines and aVLineTypes are read with the KVLines in force when they are met, which they
// lower to the number of entries found. A `Pages` element replaces the lines of every page by
// its own (pages beyond the document's count left out); a page past its bounds (1000 row
// lines, 1000 sections, 250 boundaries), an unknown element in it or a page without a number
// fails the load as above.
[[nodiscard]] bool LoadExcelParams(const std::filesystem::path& file,
                                   C_Minimal_4_Conversion_Document& document);

} // namespace Vantrel::QST
