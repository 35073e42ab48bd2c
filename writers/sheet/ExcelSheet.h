#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

// A font of the worksheet model: face name, height in twips, attributes (1 bold, 2 italic, 3
// both) and, in package mode, the colour 0x00RRGGBB.
struct SheetFont {
    std::u16string name = u"Arial";
    std::int32_t height = 200;
    std::int32_t attributes = 0;
    std::uint32_t colour = 0;
    friend bool operator==(const SheetFont&, const SheetFont&) = default;
};

enum class SheetCellKind : std::uint8_t { Empty, Number, Date, Text };

// One cell: a number (a date is a number counted in days, shown by a date format), or a text.
// formatIndex and fontIndex refer to the sheet's tables; 0 is "General" and the default font.
struct SheetCell {
    SheetCellKind kind = SheetCellKind::Empty;
    double value = 0.0;
    std::u16string text;
    std::int32_t formatIndex = 0;
    std::int32_t fontIndex = 0;
};

struct SheetRow {
    std::vector<SheetCell> cells; // element c is column c (from 0)
};

// The in-memory worksheet that a spreadsheet conversion fills page by page and a file writer
// (BIFF workbook, OpenDocument spreadsheet, or another workbook format) then writes. It knows no
// file format: a ragged grid of cells, a deduplicated table of number-format strings (entry 0
// "General") and one of fonts (entries 0 to 3 the default font, never matched), and the column
// widths. Positions are bounded by kMaxRows x kMaxColumns, texts by kMaxTextUnits, the tables by
// the table limit (255 entries, kPackageTableLimit in package mode, where the model also keeps
// the fonts' colours). Full tables leave a cell with format 0 or font 0. One thread.
class ExcelSheet {
  public:
    static constexpr std::int32_t kMaxRows = 65536;
    static constexpr std::int32_t kMaxColumns = 256;
    static constexpr std::int32_t kDefaultFonts = 4;
    static constexpr std::int32_t kTableLimit = 255;
    static constexpr std::int32_t kPackageTableLimit = 3000;
    // The longest text a cell holds, in UTF-16 units (the most a workbook cell can take).
    static constexpr std::size_t kMaxTextUnits = 32767;

    explicit ExcelSheet(bool packageMode);

    // The cell at row and column (both from 0), made with the empty rows and cells before it;
    // null outside kMaxRows x kMaxColumns.
    [[nodiscard]] SheetCell* GetCell(std::int32_t row, std::int32_t column);
    // Makes the cell a text cell holding `text` (cut to kMaxTextUnits).
    void SetCellText(SheetCell& cell, std::u16string_view text);
    // Stores the index of `format` (appended when new and the table has room) in the cell; an
    // empty format does nothing.
    void AddCellFormat(std::u16string_view format, SheetCell& cell);
    // Stores the index of `font` among entries from kDefaultFonts (appended when new and the
    // table has room) in the cell; a font without a name does nothing. Outside package mode the
    // colour is neither compared nor kept.
    void AddCellFont(const SheetFont& font, SheetCell& cell);

    [[nodiscard]] bool PackageMode() const { return packageMode; }
    [[nodiscard]] std::span<const SheetRow> Rows() const { return rows; }
    [[nodiscard]] std::span<const std::u16string> Formats() const { return formats; }
    [[nodiscard]] std::span<const SheetFont> Fonts() const { return fonts; }
    // Widths of columns 0, 1, ... in 1/256 of a character; columns past the end use the
    // writer's default.
    [[nodiscard]] std::span<const std::int32_t> ColumnWidths() const { return columnWidths; }
    void SetColumnWidths(std::vector<std::int32_t> widths);
    // Whether the sheet holds any cell that is not empty.
    [[nodiscard]] bool HasCells() const;

    bool limitNoteWritten = false;

  private:
    bool packageMode;
    std::int32_t tableLimit;
    std::vector<SheetRow> rows;
    std::vector<std::u16string> formats;
    std::vector<SheetFont> fonts;
    std::vector<std::int32_t> columnWidths;
};

} // namespace Vantrel::QST
