#include "writers/sheet/C_SpreadsheetSession.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/TablePdf.h"
#include "tests/fixtures/TempDir.h"
#include "writers/sheet/testing/RecordingWorkbook.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::RecordingWorkbook;

// The calls of a run without the fonts of the cells (the cell writer's own tests check them).
std::vector<std::string> RunCalls(C_PDF_ConversionSource& source, const S_ExcelTarget& target) {
    RecordingWorkbook book;
    S_SpreadsheetRequest request;
    request.kind = SpreadsheetFileKind::Xlsx;
    request.excel = target;
    request.excel.workbook = &book;
    C_SpreadsheetSession session(source);
    EXPECT_TRUE(session.Convert(request).Succeeded());
    std::vector<std::string> calls;
    for (const std::string& call : book.calls) {
        if (!call.starts_with("Font ")) {
            calls.push_back(call);
        }
    }
    return calls;
}

// The values of a run in order.
std::vector<std::string> Values(const std::vector<std::string>& calls) {
    std::vector<std::string> values;
    for (const std::string& call : calls) {
        if (call.starts_with("Value ") || call.starts_with("Name ")) {
            values.push_back(call);
        }
    }
    return values;
}

// A workbook run of two table pages, each on a sheet of its own: the page's sheet is chosen
// and named before its first cell, every cell gets its format before or after its value as its
// text asks, and the run ends by fitting the columns, activating the sheet and selecting its
// first cell.
TEST(CSpreadsheetSessionTest, WorkbookRunMakesTheCallsInOrder) {
    const Vantrel::Testing::TempDir dir;
    Vantrel::Testing::WriteTablePdf(dir / "in.pdf", 2);
    C_PDF_ConversionSource source(dir / "in.pdf");
    S_ExcelTarget target;
    target.sheetPerPage = true;
    const std::vector<std::string> calls = RunCalls(source, target);
    const std::vector<std::string> start = {
        "Sheet 1",        "Sheet 1",       "Name Page 1",          "Format A2 @",
        "Value A2 Item",  "Format B2 @",   "Value B2 Qty",         "Format C2 @",
        "Value C2 Price", "Format A3 @",   "Value A3 Copper wire", "Format B3 0",
        "Value B3 10",    "Value C3 1.50", "Format C3 0.00",
    };
    ASSERT_GE(calls.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + start.size()), start);
    const auto second = std::find(calls.begin(), calls.end(), "Name Page 2");
    ASSERT_NE(second, calls.end());
    EXPECT_EQ(*(second - 2), "Sheet 1");
    EXPECT_EQ(*(second - 1), "AddSheetAfter 1");
    EXPECT_EQ(*(second + 1), "Format A2 @");
    const std::vector<std::string> finish(calls.end() - 3, calls.end());
    EXPECT_EQ(finish, (std::vector<std::string>{"AutoFit", "Activate", "Select A1"}));
}

// With a measured template the header band is written once, a left-out column is dropped and
// the columns after it close up, a text column keeps numbers as texts, and the rows of a page
// close up under the rows of the page before with one empty row between.
TEST(CSpreadsheetSessionTest, TemplateDecidesRowsColumnsAndTypes) {
    const Vantrel::Testing::TempDir dir;
    Vantrel::Testing::WriteTablePdf(dir / "in.pdf", 2);
    C_PDF_ConversionSource source(dir / "in.pdf");
    C_FixedPosSize_Document& document = source.Document();
    document.customExcelMode = 1;
    ExcelParams& params = document.excelParams;
    params.KVLines = 3;
    params.aVLines[1] = 200;
    params.aVLines[2] = 330;
    params.aVLineTypes[0] = u"D";
    params.aVLineTypes[1] = u"-";
    params.aVLineTypes[2] = u"T";
    // The header line lies under the headings (baseline 92), above the first row (106).
    params.YHLine1 = 95;
    params.YHLine2 = 700;
    const std::vector<std::string> calls = RunCalls(source, {});
    const std::vector<std::string> values = Values(calls);
    const std::vector<std::string> expected = {
        "Value A2 Item",        "Value B2 Price", "Value A3 Copper wire",  "Value B3 1.50",
        "Value A4 Steel bolts", "Value B4 2.50",  "Value A5 Oak planks",   "Value B5 3.50",
        "Value A6 Glass panes", "Value B6 4.50",  "Value A7 Clay tiles",   "Value B7 5.50",
        "Value A9 Copper wire", "Value B9 1.50",  "Value A10 Steel bolts", "Value B10 2.50",
        "Value A11 Oak planks", "Value B11 3.50", "Value A12 Glass panes", "Value B12 4.50",
        "Value A13 Clay tiles", "Value B13 5.50",
    };
    EXPECT_EQ(values, expected);
    const std::vector<std::string> asText = {"Format B3 @", "Value B3 1.50"};
    EXPECT_NE(std::search(calls.begin(), calls.end(), asText.begin(), asText.end()), calls.end());
}

} // namespace
} // namespace Vantrel::QST
