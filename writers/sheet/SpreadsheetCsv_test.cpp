/*
 * Checks that the workbook writer and the OpenDocument writer give LibreOffice the same cells.
 * SampleSheet builds one small table twice, once per file kind; each model goes through its own
 * writer, LibreOffice converts both files to CSV, and both results must equal one expected text.
 * Without an installed LibreOffice the test is skipped.
 */
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"
#include "writers/sheet/AddSpreadsheetCell.h"
#include "writers/sheet/ExcelSheet.h"
#include "writers/sheet/SpreadsheetPackageWriter.h"
#include "writers/sheet/WriteBiffWorkbook.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::ReadTextFile;

ExcelSheet SampleSheet(bool package) {
    ExcelSheet sheet(package);
    const std::vector<std::vector<std::pair<std::u16string, std::u16string>>> rows = {
        {{u"Item", u"@"}, {u"Price", u"@"}, {u"Share", u"@"}, {u"Due", u"@"}},
        {{u"Caf\u00e9", u"@"},
         {u"1,234.50", u"$#,##0.00"},
         {u"0.125", u"0.0%"},
         {u"31/12/2011", u""}},
        {{u"007", u"@"}, {u"12.5", u"\u20ac#,##0.00"}, {u"1", u"0%"}, {u"29/02/2012", u""}},
    };
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            S_SpreadsheetCellInput input;
            // Rows count from 0 but columns from 1: column 2 is the second one, which gives the
            // single leading comma in the expected CSV.
            input.row = static_cast<std::int32_t>(r);
            input.column = static_cast<std::int32_t>(c) + 2; // a gap column before the table
            input.text = rows[r][c].first;
            input.format = rows[r][c].second;
            static_cast<void>(AddSpreadsheetCell(sheet, input, {}));
        }
    }
    sheet.SetColumnWidths({2080, 2600, 2600, 2600, 2600});
    return sheet;
}

// LibreOffice reads both file kinds (one start for both) and shows the same cells: the gap
// column stays empty, formats show their signs and decimals, dates their day first.
TEST(SpreadsheetCsvTest, LibreOfficeReadsWorkbookAndSpreadsheet) {
    if (!Testing::LibreOfficeAvailable()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    Testing::TempDir dir;
    ASSERT_EQ(WriteBiffWorkbook(dir / "book.xls", SampleSheet(false)), "");
    ASSERT_EQ(WriteOdsSpreadsheet(dir / "package.ods", SampleSheet(true)), "");
    const auto out = dir / "csv";
    std::filesystem::create_directory(out);
    // The filter options are character codes and a charset: 44 is the comma, 34 the double quote,
    // 76 UTF-8. Both outputs land in one directory, so the inputs need different base names.
    const auto run = Testing::ConvertWithLibreOffice({dir / "book.xls", dir / "package.ods"},
                                                     "csv:Text - txt - csv (StarCalc):44,34,76",
                                                     out, std::chrono::seconds(120));
    ASSERT_TRUE(run.finished) << run.log;
    // The price is quoted because it holds a comma; 007 keeps its zeros as text, and 0.125 under
    // 0.0% reads 12.5%.
    const std::string expected = ",Item,Price,Share,Due\n"
                                 ",Caf\u00e9,\"$1,234.50\",12.5%,31/12/2011\n"
                                 ",007,\u20ac12.50,100%,29/02/2012\n";
    EXPECT_EQ(ReadTextFile(out / "book.csv"), expected);
    EXPECT_EQ(ReadTextFile(out / "package.csv"), expected);
}

} // namespace
} // namespace Vantrel::QST
