#pragma once

#include "convert/model/NumberRecognition.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Vantrel::Platform::Office {
class IExcelWorkbook;
struct ExcelFont;
} // namespace Vantrel::Platform::Office

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;
struct ConversionOptions;

// The column offset of a typed start cell: its first letter less "A" (0 without a letter).
[[nodiscard]] std::int32_t ColumnFromCellText(std::string_view text);
// The row offset of a typed start cell: its first run of digits (at most 23) less 2, at least
// -1; -1 for an empty text and 0 for a text without a digit. B7 gives 5, so grid row 1 of the
// first page (row offset 1) lands on row 7.
[[nodiscard]] std::int32_t RowFromCellText(std::string_view text);
// The A1 reference of (row + startRow, column + startColumn); a row below 1 becomes 1.
[[nodiscard]] std::u16string MakeCellReference(std::int32_t row,
                                               std::int32_t column,
                                               std::int32_t startRow,
                                               std::int32_t startColumn);

// A workbook refused a number format twice (once more with "," for "."); the run ends.
class ExcelOutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The workbook side of a spreadsheet conversion: chooses the worksheet and the start cell,
// writes each cell through the workbook's operations (value, number format, fonts of the cell
// and of single characters) and finishes the sheet (column widths, selection). Cells are placed
// at (row + startRow, column + startColumn). Reads the document's font table, its date kind and
// the options bDataAsTxt, bExcelFonts and bExcelSpacing. One run, one thread.
class C_ExcelAutomationOutput {
  public:
    C_ExcelAutomationOutput(Platform::Office::IExcelWorkbook& workbook,
                            const C_Minimal_4_Conversion_Document* document,
                            const ConversionOptions& options);

    // A new workbook's first sheet; with a target (Excel Special) a new sheet after the last one
    // named `sheetName` (empty: the first sheet) and the start cell typed as `startCell`.
    void Start(bool excelSpecial, std::string_view startCell, std::u16string_view sheetName);
    // The cells go on the workbook's existing sheet `index` (from 1); out of range nothing.
    void UseSheet(std::int32_t index);
    // The worksheet of the next page, when every page gets one: the sheet index's sheet, or a new
    // one after the last, named "Page N".
    void UsePageSheet(std::int32_t pageNumber);
    // The next worksheet when rows run out on one (its name is left as it is).
    void NextSheet();
    // A new page: the face name of the last cell is forgotten.
    void BeginPage() { fontName.clear(); }
    // Writes one cell: `text` (changed in place as a number is cleaned: a soft hyphen becomes
    // "-", currency signs go), `fontIds` one per character or empty, the item's date flag and the
    // type code of its template column ("" without a template).
    void WriteCell(std::int32_t row,
                   std::int32_t column,
                   std::u16string text,
                   std::span<const std::int32_t> fontIds,
                   bool isDate,
                   std::u16string_view columnType);
    // Widths (fitted and capped at 30, or a standard width of 20), the sheet activated and its
    // first cell selected.
    void Finish();

    [[nodiscard]] std::int32_t StartColumn() const { return startColumn; }
    // The face name last given to a whole cell ("" before the first cell with a font).
    [[nodiscard]] std::u16string_view LastFontName() const { return fontName; }
    [[nodiscard]] std::int32_t StartRow() const { return startRow; }

  private:
    void ApplyNumberFormatFromText(std::int32_t row,
                                   std::int32_t column,
                                   std::u16string_view text,
                                   int currency);
    void PutFormat(std::int32_t row, std::int32_t column, std::u16string_view format);
    [[nodiscard]] Platform::Office::ExcelFont FontOf(std::int32_t id) const;
    void SwitchToSheet(std::int32_t index);

    Platform::Office::IExcelWorkbook& workbook;
    const C_Minimal_4_Conversion_Document* document;
    const ConversionOptions& options;
    NumberConventions conventions;
    std::int32_t startColumn = 0;
    std::int32_t startRow = 0;
    std::int32_t sheetIndex = 1;
    std::int32_t lastFontId = 0;
    std::u16string fontName;
};

} // namespace Vantrel::QST
