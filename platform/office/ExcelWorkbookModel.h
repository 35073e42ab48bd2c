#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantrel::Platform::Office {

// A font as a workbook cell (or a run of its characters) shows it. The colour is 0x00BBGGRR, the
// order a spreadsheet application's object model takes.
struct ExcelFont {
    std::u16string name = u"Calibri";
    double size = 11.0;
    bool underline = false;
    bool bold = false;
    bool italic = false;
    std::uint32_t colour = 0;
    friend bool operator==(const ExcelFont&, const ExcelFont&) = default;
};

enum class ExcelValueKind : std::uint8_t { Empty, Text, Number, Date };

// One cell of a workbook sheet: its value (a date is a day number shown by a date format), its
// number format ("" General), its font when one was set, and the fonts of single characters
// (start from 0), later runs winning where they overlap.
struct ExcelCell {
    ExcelValueKind kind = ExcelValueKind::Empty;
    std::u16string text; // the text of a text cell, or what was typed for a number
    double number = 0.0;
    std::u16string numberFormat;
    std::optional<ExcelFont> font;
    struct Run {
        std::int32_t start = 0;
        std::int32_t length = 0;
        ExcelFont font;
    };
    std::vector<Run> runs;
};

struct ExcelSheetData {
    std::u16string name;
    std::map<std::pair<std::int32_t, std::int32_t>, ExcelCell> cells; // (row, column), from 1
    std::map<std::int32_t, double> columnWidths;                      // characters, by column
    std::map<std::int32_t, bool> columnWrap;                          // false: wrapping off
    std::optional<double> standardWidth;
    std::pair<std::int32_t, std::int32_t> selection{1, 1};
};

// The workbook operations a conversion drives, one call each, on the current worksheet. Rows
// and columns count from 1 (A = 1). A value is put as the text a user would type: the workbook
// reads it as a number, a date or a text, but never as a formula; a leading apostrophe, or the
// cell's text format "@", keeps it a text.
class IExcelWorkbook {
  public:
    virtual ~IExcelWorkbook() = default;

    [[nodiscard]] virtual std::int32_t SheetCount() const = 0;
    // Makes sheet `index` (from 1) current; out of range does nothing.
    virtual void SelectSheet(std::int32_t index) = 0;
    // Adds a sheet after sheet `index`, makes it current and returns its index.
    virtual std::int32_t AddSheetAfter(std::int32_t index) = 0;
    // Names the current sheet; the name is made valid and unique first (MakeValidSheetName).
    virtual void SetSheetName(std::u16string_view name) = 0;
    // False when the workbook cannot read the format (the cell keeps its format).
    virtual bool
    SetNumberFormat(std::int32_t row, std::int32_t column, std::u16string_view format) = 0;
    virtual void SetValue(std::int32_t row, std::int32_t column, std::u16string_view typed) = 0;
    virtual void SetDateValue(std::int32_t row, std::int32_t column, double daySerial) = 0;
    virtual void SetFont(std::int32_t row, std::int32_t column, const ExcelFont& font) = 0;
    // The font of `length` characters from `start` (from 1) of the cell's text.
    virtual void SetCharactersFont(std::int32_t row,
                                   std::int32_t column,
                                   std::int32_t start,
                                   std::int32_t length,
                                   const ExcelFont& font) = 0;
    // Fits every column of the sheet to its widest cell.
    virtual void AutoFitColumns() = 0;
    // The number of cells of the used range (from A1 to the last row and column holding a cell).
    [[nodiscard]] virtual std::int64_t UsedCellCount() const = 0;
    [[nodiscard]] virtual double ColumnWidth(std::int32_t column) const = 0;
    virtual void SetColumnWidth(std::int32_t column, double width) = 0;
    virtual void SetColumnWrap(std::int32_t column, bool wrap) = 0;
    virtual void SetStandardWidth(double width) = 0;
    virtual void Activate() = 0;
    virtual void SelectCell(std::int32_t row, std::int32_t column) = 0;
};

// A sheet name a workbook accepts: the characters []:*?/\ become "_", apostrophes are taken off
// both ends, an empty name becomes "Sheet", at most 31 UTF-16 units, and a name that another sheet
// already has (letter case ignored) gets " (2)", " (3)", ... within the 31 units.
[[nodiscard]] std::u16string MakeValidSheetName(std::u16string_view name,
                                                const std::vector<std::u16string>& taken);

// The workbook held in memory: sheets of sparse cells (at most kMaxRows x kMaxColumns, texts cut
// to kMaxTextUnits), starting with one sheet "Sheet1"; XlsxWorkbookWriter writes it as a file.
// The standard width of a column is kDefaultWidth characters. One thread.
class ExcelWorkbookModel final : public IExcelWorkbook {
  public:
    static constexpr std::int32_t kMaxRows = 1048576;
    static constexpr std::int32_t kMaxColumns = 16384;
    static constexpr std::int32_t kMaxSheets = 1000;
    static constexpr std::size_t kMaxTextUnits = 32767;
    static constexpr double kDefaultWidth = 8.43;
    static constexpr double kMaxWidth = 255.0;

    ExcelWorkbookModel();

    [[nodiscard]] std::int32_t SheetCount() const override;
    void SelectSheet(std::int32_t index) override;
    std::int32_t AddSheetAfter(std::int32_t index) override;
    void SetSheetName(std::u16string_view name) override;
    bool
    SetNumberFormat(std::int32_t row, std::int32_t column, std::u16string_view format) override;
    void SetValue(std::int32_t row, std::int32_t column, std::u16string_view typed) override;
    void SetDateValue(std::int32_t row, std::int32_t column, double daySerial) override;
    void SetFont(std::int32_t row, std::int32_t column, const ExcelFont& font) override;
    void SetCharactersFont(std::int32_t row,
                           std::int32_t column,
                           std::int32_t start,
                           std::int32_t length,
                           const ExcelFont& font) override;
    void AutoFitColumns() override;
    [[nodiscard]] std::int64_t UsedCellCount() const override;
    [[nodiscard]] double ColumnWidth(std::int32_t column) const override;
    void SetColumnWidth(std::int32_t column, double width) override;
    void SetColumnWrap(std::int32_t column, bool wrap) override;
    void SetStandardWidth(double width) override;
    void Activate() override;
    void SelectCell(std::int32_t row, std::int32_t column) override;

    [[nodiscard]] const std::vector<ExcelSheetData>& Sheets() const { return sheets; }
    // The sheet shown first when the file is opened (from 0).
    [[nodiscard]] std::size_t ActiveSheet() const { return active; }

  private:
    ExcelCell* Cell(std::int32_t row, std::int32_t column);
    ExcelSheetData& Current() { return sheets[current]; }
    [[nodiscard]] const ExcelSheetData& Current() const { return sheets[current]; }

    std::vector<ExcelSheetData> sheets;
    std::size_t current = 0;
    std::size_t active = 0;
};

// What a typed value reads as: a number (grouping commas, a currency sign, a sign or
// parentheses, a percent; not a whole part with a leading zero, so that codes such as 007 stay
// texts), a day/month/year date (month/day/year when the second field passes
// 12), or nothing (a text). `format` receives the format the workbook gives a General cell for
// it ("0%" and the like for a percent, "dd/mm/yyyy" for a date, else "").
struct TypedValue {
    ExcelValueKind kind = ExcelValueKind::Text;
    double number = 0.0;
    std::u16string format;
};
[[nodiscard]] TypedValue ReadTypedValue(std::u16string_view typed);

} // namespace Vantrel::Platform::Office
