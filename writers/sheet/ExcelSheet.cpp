/*
 * Keeps a worksheet in memory as rows that grow on demand, with cells pointing by index into
 * shared tables of formats and fonts. A caller fetches a cell with GetCell and passes it to the
 * setters, which fill the cell and extend the tables.
 */
#include "writers/sheet/ExcelSheet.h"

#include <algorithm>

namespace Vantrel::QST {

ExcelSheet::ExcelSheet(bool packageMode)
    : packageMode(packageMode),
      tableLimit(packageMode ? kPackageTableLimit : kTableLimit), formats{u"General"},
      fonts(kDefaultFonts) {}

SheetCell* ExcelSheet::GetCell(std::int32_t row, std::int32_t column) {
    // Checked before any growth, so a negative position never turns into a huge size. On an empty
    // sheet (2, 3) makes three rows, the last with four cells. A later call that widens the same
    // row can move its cells, so use the pointer before then.
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) {
        return nullptr;
    }
    if (rows.size() <= static_cast<std::size_t>(row)) {
        rows.resize(static_cast<std::size_t>(row) + 1);
    }
    std::vector<SheetCell>& cells = rows[static_cast<std::size_t>(row)].cells;
    if (cells.size() <= static_cast<std::size_t>(column)) {
        cells.resize(static_cast<std::size_t>(column) + 1);
    }
    return &cells[static_cast<std::size_t>(column)];
}

void ExcelSheet::SetCellText(SheetCell& cell, std::u16string_view text) {
    cell.kind = SheetCellKind::Text;
    cell.value = 0.0;
    cell.text.assign(text.substr(0, kMaxTextUnits));
}

void ExcelSheet::AddCellFormat(std::u16string_view format, SheetCell& cell) {
    if (format.empty()) {
        return;
    }
    const auto found = std::find(formats.begin(), formats.end(), format);
    if (found != formats.end()) {
        cell.formatIndex = static_cast<std::int32_t>(found - formats.begin());
        return;
    }
    // In a full table the cell keeps the index it had.
    if (static_cast<std::int32_t>(formats.size()) < tableLimit) {
        formats.emplace_back(format);
        cell.formatIndex = static_cast<std::int32_t>(formats.size()) - 1;
    }
}

void ExcelSheet::AddCellFont(const SheetFont& font, SheetCell& cell) {
    if (font.name.empty()) {
        return;
    }
    SheetFont kept = font;
    if (!packageMode) {
        kept.colour = 0;
    }
    // The search skips the four default entries, so even a font equal to them is added from index
    // 4 on.
    const auto found = std::find(fonts.begin() + kDefaultFonts, fonts.end(), kept);
    if (found != fonts.end()) {
        cell.fontIndex = static_cast<std::int32_t>(found - fonts.begin());
        return;
    }
    if (static_cast<std::int32_t>(fonts.size()) < tableLimit) {
        fonts.push_back(std::move(kept));
        cell.fontIndex = static_cast<std::int32_t>(fonts.size()) - 1;
    }
}

void ExcelSheet::SetColumnWidths(std::vector<std::int32_t> widths) {
    if (widths.size() > static_cast<std::size_t>(kMaxColumns)) {
        widths.resize(kMaxColumns);
    }
    columnWidths = std::move(widths);
}

bool ExcelSheet::HasCells() const {
    // Cells that GetCell made as filler are still Empty and don't count.
    return std::any_of(rows.begin(), rows.end(), [](const SheetRow& row) {
        return std::any_of(row.cells.begin(), row.cells.end(),
                           [](const SheetCell& cell) { return cell.kind != SheetCellKind::Empty; });
    });
}

} // namespace Vantrel::QST
