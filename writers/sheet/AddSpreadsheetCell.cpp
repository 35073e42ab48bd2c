/*
 * Sorts a cell's text into date, number or plain text and stores it in the sheet with a matching
 * font. The tests run in that order and the first that accepts the text decides. Dates and numbers
 * are kept as values with their text cleared, so what is displayed comes from the cell format. In
 * package mode the font comes from the source item where there is one, otherwise from fixed
 * defaults.
 */
#include "writers/sheet/AddSpreadsheetCell.h"

#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "writers/sheet/CellDate.h"
#include "writers/sheet/CellNumberFormat.h"
#include "writers/sheet/ExcelSheet.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Vantrel::QST {

namespace {

// Font height in twips from the run's size value.
std::int32_t HeightFromSizeValue(std::int32_t size) {
    // The size value is twice the font size, so ten times it is the exact height: 20 means 10
    // points and gives 200 twips. Larger sizes come out a little smaller: 24 gives 235 and 40
    // gives 360. Nothing falls below 160, which is 8 points.
    if (size <= 16) {
        return 160;
    }
    if (size <= 22) {
        return size * 10;
    }
    if (size <= 24) {
        return size * 10 - 5;
    }
    return size * 9;
}

std::int32_t CellFontHeight(const S_SpreadsheetCellInput& input, bool packageMode) {
    if (!packageMode) {
        return HeightFromSizeValue(input.sizeValue);
    }
    // A size that is not finite must not reach the cast below. The fallback of 266 is what an item
    // size of 16 would give.
    if (!input.hasItem || !std::isfinite(input.itemFontSize)) {
        return 266;
    }
    // Page units to twips, less a sixth: the size a page font reads at in a sheet.
    const double twips = input.itemFontSize * 20.0 * static_cast<double>(0.83333F);
    // The clamp keeps the height between 1 and 400 points, and the cast drops the fraction: an
    // item size of 12 gives 199.999 and so 199.
    return static_cast<std::int32_t>(std::clamp(twips, 20.0, 8000.0));
}

std::uint32_t EntryColour(const S_FixedPosSize_FontTableEntry& entry) {
    // The top byte is dropped, leaving the 24 colour bits.
    return entry.textColour & 0x00FFFFFFU;
}

SheetFont NumberFont(const S_SpreadsheetCellInput& input, std::int32_t height, bool packageMode) {
    // A font entry is enough here; TextFont also requires that the cell comes from an item.
    if (packageMode && input.fontEntry != nullptr) {
        return {input.fontEntry->faceName, height, input.fontAttributes,
                EntryColour(*input.fontEntry)};
    }
    return {u"Arial", height, input.fontAttributes, 0};
}

SheetFont TextFont(const S_SpreadsheetCellInput& input, std::int32_t height, bool packageMode) {
    if (packageMode && input.hasItem && input.fontEntry != nullptr) {
        // Only the face is replaced and the entry's colour is given up; the height and attributes
        // stay.
        if (input.itemSymbolOnly && input.fontEntry->faceName == u"Symbol") {
            return {u"SansSerif", height, input.fontAttributes, 0};
        }
        return {input.fontEntry->faceName, height, input.fontAttributes,
                EntryColour(*input.fontEntry)};
    }
    return {u"Times New Roman", height, input.fontAttributes, 0};
}

bool ReadsAsNumber(std::u16string_view text, NumberConventions conventions) {
    // The classifier takes a writable span, so it gets a copy and the cell's text stays untouched.
    std::u16string probe(text);
    std::span<char16_t> units(probe.data(), probe.size());
    return ClassifyNumberText(0, units, static_cast<std::int32_t>(probe.size()), false,
                              conventions) == 1;
}

} // namespace

bool AddSpreadsheetCell(ExcelSheet& sheet,
                        const S_SpreadsheetCellInput& input,
                        NumberConventions conventions) {
    // Input columns count from 1 and sheet columns from 0, so column 1 becomes index 0.
    SheetCell* cell = sheet.GetCell(input.row, input.column - 1);
    if (cell == nullptr) {
        return false;
    }
    const bool packageMode = sheet.PackageMode();
    const std::int32_t height = CellFontHeight(input, packageMode);
    // Dates are tried before numbers, so a text that both tests would accept becomes a date.
    if (const auto date = ReadCellDate(input.text)) {
        cell->kind = SheetCellKind::Date;
        cell->text.clear();
        cell->value = WorkbookDaySerial(date->date);
        sheet.AddCellFormat(date->monthFirst ? u"mm/dd/yyyy" : u"dd/mm/yyyy", *cell);
        sheet.AddCellFont(NumberFont(input, height, packageMode), *cell);
        return true;
    }
    if (ReadsAsNumber(input.text, conventions)) {
        cell->kind = SheetCellKind::Number;
        cell->text.clear();
        cell->value = NumberTextValue(input.text);
        // Without a usable format the value is still stored as a number, and the cell's format is
        // left alone.
        if (!input.format.empty() && input.format != u"@") {
            sheet.AddCellFormat(input.format, *cell);
        }
        sheet.AddCellFont(NumberFont(input, height, packageMode), *cell);
        return true;
    }
    sheet.SetCellText(*cell, input.text);
    sheet.AddCellFont(TextFont(input, height, packageMode), *cell);
    return true;
}

} // namespace Vantrel::QST
