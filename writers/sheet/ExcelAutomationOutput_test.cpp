#include "writers/sheet/ExcelAutomationOutput.h"

#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "platform/office/ExcelWorkbookModel.h"
#include "platform/text/Utf.h"
#include "writers/sheet/testing/RecordingWorkbook.h"
#include "writers/sheet/testing/SheetTestDocument.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>

namespace Vantrel::QST {
namespace {

using Platform::Office::ExcelFont;
using Platform::Office::IExcelWorkbook;

using Testing::Narrow;
using Testing::RecordingWorkbook;

using Document = Testing::SheetTestDocument;

std::vector<std::int32_t> Ids(std::size_t count, std::int32_t id) {
    return std::vector<std::int32_t>(count, id);
}

struct CellCase {
    std::u16string text;
    bool dataAsText;
    bool isDate;
    std::u16string columnType;
    std::vector<std::string> calls; // after the start, for the cell at B2
};

// The calls for one cell in order: formats before and after the value, the value as typed,
// the cell font and the fonts of characters that differ.
TEST(ExcelAutomationOutputTest, CellsMakeTheCallsInOrder) {
    const std::string font1 = "Font B2 Arial/9/-/ff";
    const CellCase cases[] = {
        {u"12.50", true, false, u"", {"Value B2 12.50", "Format B2 0.00", font1}},
        {u"12.5", true, false, u"", {"Value B2 12.5", font1}},
        {u"1,234", true, false, u"", {"Format B2 #,##0", "Value B2 1,234", font1}},
        {u"007", true, false, u"", {"Format B2 @", "Value B2 007", font1}},
        {u"0.75", true, false, u"", {"Value B2 0.75", font1}},
        {u"$1,234.50",
         true,
         false,
         u"",
         {"Value B2 1,234.50", "Format B2 [$$-809]#,##0.00", font1}},
        {u"(1,234.00)",
         true,
         false,
         u"",
         {"Value B2 (1,234.00)", "Format B2 #,##0.00_);(#,##0.00)", font1}},
        {u"Total", true, false, u"", {"Format B2 @", "Value B2 Total", font1}},
        {u"=A1+1", false, false, u"", {"Value B2 '=A1+1", font1}},
        {u"-abc", false, false, u"", {"Value B2 '-abc", font1}},
        {u"-12", false, false, u"", {"Format B2 0", "Value B2 -12", font1}},
        {u"25/12/2005", false, true, u"", {"Format B2 dd/mm/yyyy", "Date B2 38711", font1}},
        {u"31/02/2005",
         false,
         true,
         u"",
         {"Format B2 dd/mm/yyyy", "Format B2 @", "Value B2 31/02/2005", font1}},
        {u"12.50", true, false, u"T", {"Format B2 @", "Value B2 12.50", font1}},
    };
    Document document;
    document.dateKind = 3;
    for (const CellCase& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        ConversionOptions options;
        options.bDataAsTxt = c.dataAsText;
        RecordingWorkbook book;
        C_ExcelAutomationOutput output(book, &document, options);
        output.Start(false, "", u"");
        book.calls.clear();
        output.WriteCell(2, 2, c.text, Ids(c.text.size(), 1), c.isDate, c.columnType);
        EXPECT_EQ(book.calls, c.calls);
    }
}

// Characters in another font get it one by one; white arrives black and small sizes at 8; an
// apostrophe in front of a formula-looking text is not counted among the characters.
TEST(ExcelAutomationOutputTest, FontsPerCharacter) {
    Document document;
    ConversionOptions options;
    RecordingWorkbook book;
    C_ExcelAutomationOutput output(book, &document, options);
    output.Start(false, "", u"");
    book.calls.clear();
    output.WriteCell(1, 1, u"abcd", std::vector<std::int32_t>{1, 1, 2, 2}, false, u"");
    output.WriteCell(1, 2, u"=x", std::vector<std::int32_t>{1, 2}, false, u"");
    const std::vector<std::string> expected = {
        "Format A1 @",
        "Value A1 abcd",
        "Font A1 Arial/9/-/ff",
        "Characters A1 3+1 Courier/8/u/0",
        "Characters A1 4+1 Courier/8/u/0",
        "Format B1 @",
        "Value B1 '=x",
        "Font B1 Arial/9/-/ff",
        "Characters B1 2+1 Courier/8/u/0",
    };
    EXPECT_EQ(book.calls, expected);
}

// A run: Excel Special with its start cell, a sheet per page named after the page, the row limit
// moving on to the next sheet, and the finish (widths fitted and capped, or a standard width).
TEST(ExcelAutomationOutputTest, RunStartsSheetsAndFinishes) {
    EXPECT_EQ(ColumnFromCellText("b7"), 1);
    EXPECT_EQ(RowFromCellText("B7"), 5);
    EXPECT_EQ(RowFromCellText(""), -1);
    EXPECT_EQ(RowFromCellText("C"), 0);
    EXPECT_EQ(RowFromCellText("A1"), -1);
    EXPECT_EQ(Narrow(MakeCellReference(0, 27, 0, 0)), "AA1");
    EXPECT_EQ(Narrow(MakeCellReference(4, 256, 0, 0)), "IV4");

    Document document;
    ConversionOptions options;
    RecordingWorkbook book;
    book.usedCells = 3;
    book.widths = {{3, 45.0}, {4, 12.0}};
    C_ExcelAutomationOutput output(book, &document, options);
    output.Start(true, "C10", u"Target");
    output.WriteCell(2, 1, u"x", {}, false, u"");
    output.UsePageSheet(2);
    output.UsePageSheet(3);
    output.NextSheet();
    output.Finish();
    const std::vector<std::string> expected = {
        "Sheet 1",  "AddSheetAfter 1", "Name Target", "Format C10 @",    "Value C10 x",
        "Sheet 2",  "Name Page 2",     "Sheet 2",     "AddSheetAfter 2", "Name Page 3",
        "Sheet 3",  "AddSheetAfter 3", "AutoFit",     "Width 3 30",      "Wrap 3 off",
        "Activate", "Select C9",
    };
    EXPECT_EQ(book.calls, expected);

    options.bExcelSpacing = false;
    RecordingWorkbook plain;
    C_ExcelAutomationOutput second(plain, &document, options);
    second.Start(false, "", u"");
    second.Finish();
    EXPECT_EQ(plain.calls,
              (std::vector<std::string>{"Sheet 1", "StandardWidth 20", "Activate", "Select A1"}));
}

// A number format refused once is tried with "," for "."; refused again, the run ends.
TEST(ExcelAutomationOutputTest, RefusedFormatIsRetriedOnce) {
    Document document;
    ConversionOptions options;
    RecordingWorkbook book;
    book.refuseDots = true;
    C_ExcelAutomationOutput output(book, &document, options);
    output.Start(false, "", u"");
    book.calls.clear();
    output.WriteCell(1, 1, u"$4.50", {}, false, u"");
    EXPECT_EQ(book.calls, (std::vector<std::string>{"Value A1 4.50", "Format A1 [$$-809]0.00",
                                                    "Format A1 [$$-809]0,00"}));
    book.refuseAll = true;
    EXPECT_THROW(output.WriteCell(1, 1, u"4.50", {}, false, u""), ExcelOutputError);
}

} // namespace
} // namespace Vantrel::QST
