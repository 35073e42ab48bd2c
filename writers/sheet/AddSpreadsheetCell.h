#pragma once

#include "convert/model/NumberRecognition.h"

#include <cstdint>
#include <string>

namespace Vantrel::QST {

class ExcelSheet;
struct S_FixedPosSize_FontTableEntry;

// One cell as the spreadsheet conversion hands it to the worksheet model.
struct S_SpreadsheetCellInput {
    std::int32_t row = 0;    // sheet row, from 0
    std::int32_t column = 1; // sheet column, from 1
    std::u16string text;
    std::u16string format;           // from FileCellNumberFormat; "" or "@" store none
    std::int32_t sizeValue = 20;     // the run's size value (twice the font size, 20 to 80)
    std::int32_t fontAttributes = 0; // 1 bold, 2 italic, 3 both
    bool hasItem = false;            // the cell comes from a text item (not a note of the run)
    double itemFontSize = 0.0;       // the item's font size, page units
    const S_FixedPosSize_FontTableEntry* fontEntry = nullptr; // the item's first font, or null
    bool itemSymbolOnly = false; // the item has more than two characters, all in its first font
};

// Adds one cell to the sheet: a date (a day/month/year text that exists in the calendar) as a
// number with a date format, a number (ClassifyNumberText over the whole text) as its value
// with the given format, anything else as text, each with a font of the model's table. Returns
// false when the position lies outside the sheet (nothing is added).
bool AddSpreadsheetCell(ExcelSheet& sheet,
                        const S_SpreadsheetCellInput& input,
                        NumberConventions conventions);

} // namespace Vantrel::QST
