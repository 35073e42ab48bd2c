/*
 * Stands in for a real workbook so that a test can compare the sequence of calls made on it with
 * expected text. Each call that would change the workbook turns its arguments into one string,
 * with Ref and FontText spelling out cells and fonts, and Log appends it to calls in order. The
 * const queries leave no line; they answer from public fields that the test sets beforehand.
 */
#pragma once

#include "platform/office/ExcelWorkbookModel.h"
#include "platform/text/Utf.h"
#include "writers/sheet/ExcelAutomationOutput.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Vantrel::QST::Testing {

using Platform::Office::ExcelFont;
using Platform::Office::IExcelWorkbook;

inline std::string Narrow(std::u16string_view text) {
    return Platform::Utf16ToUtf8(text);
}

inline std::string Ref(std::int32_t row, std::int32_t column) {
    return Narrow(MakeCellReference(row, column, 0, 0));
}

// Joins name, size, u or - for the underline, and colour with slashes. std::hex comes after the
// size and serves the colour, which prints in lower case without prefix or leading zeros: Arial,
// 12, no underline and 0xFF give Arial/12/-/ff.
inline std::string FontText(const ExcelFont& font) {
    std::ostringstream out;
    out << Narrow(font.name) << "/" << font.size << "/" << (font.underline ? "u" : "-") << "/"
        << std::hex << font.colour;
    return out.str();
}

// Records every workbook call as one line; widths come from a table the test sets.
class RecordingWorkbook : public IExcelWorkbook {
  public:
    std::vector<std::string> calls;
    std::map<std::int32_t, double> widths;
    std::int32_t sheets = 1;
    std::int64_t usedCells = 1;
    bool refuseDots = false;
    bool refuseAll = false;

    std::int32_t SheetCount() const override { return sheets; }
    void SelectSheet(std::int32_t index) override { Log("Sheet " + std::to_string(index)); }
    std::int32_t AddSheetAfter(std::int32_t index) override {
        Log("AddSheetAfter " + std::to_string(index));
        // The new count doubles as the index of the added sheet, whatever index was passed: with
        // sheets at 1 the first call returns 2.
        return ++sheets;
    }
    void SetSheetName(std::u16string_view name) override { Log("Name " + Narrow(name)); }
    bool
    SetNumberFormat(std::int32_t row, std::int32_t column, std::u16string_view format) override {
        // Logged before the answer is worked out, so a refused format still shows in calls. With
        // refuseDots alone, 0.00 is refused and 0 is accepted.
        Log("Format " + Ref(row, column) + " " + Narrow(format));
        return !refuseAll && !(refuseDots && format.find(u'.') != std::u16string_view::npos);
    }
    void SetValue(std::int32_t row, std::int32_t column, std::u16string_view typed) override {
        Log("Value " + Ref(row, column) + " " + Narrow(typed));
    }
    void SetDateValue(std::int32_t row, std::int32_t column, double serial) override {
        // The cast drops the fraction, so 45000.75 is logged as 45000.
        Log("Date " + Ref(row, column) + " " + std::to_string(static_cast<int>(serial)));
    }
    void SetFont(std::int32_t row, std::int32_t column, const ExcelFont& font) override {
        Log("Font " + Ref(row, column) + " " + FontText(font));
    }
    void SetCharactersFont(std::int32_t row,
                           std::int32_t column,
                           std::int32_t start,
                           std::int32_t length,
                           const ExcelFont& font) override {
        Log("Characters " + Ref(row, column) + " " + std::to_string(start) + "+" +
            std::to_string(length) + " " + FontText(font));
    }
    void AutoFitColumns() override { Log("AutoFit"); }
    std::int64_t UsedCellCount() const override { return usedCells; }
    double ColumnWidth(std::int32_t column) const override {
        const auto found = widths.find(column);
        // A column that the test left out of widths reports 8.43.
        return found == widths.end() ? 8.43 : found->second;
    }
    void SetColumnWidth(std::int32_t column, double width) override {
        // Logs 12.9 as 12 and leaves widths alone, so ColumnWidth still gives the test's value
        // afterwards.
        Log("Width " + std::to_string(column) + " " + std::to_string(static_cast<int>(width)));
    }
    void SetColumnWrap(std::int32_t column, bool wrap) override {
        Log("Wrap " + std::to_string(column) + " " + (wrap ? "on" : "off"));
    }
    void SetStandardWidth(double width) override {
        Log("StandardWidth " + std::to_string(static_cast<int>(width)));
    }
    void Activate() override { Log("Activate"); }
    void SelectCell(std::int32_t row, std::int32_t column) override {
        Log("Select " + Ref(row, column));
    }

  private:
    void Log(std::string line) { calls.push_back(std::move(line)); }
};

} // namespace Vantrel::QST::Testing
