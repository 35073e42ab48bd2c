#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "writers/sheet/AddSpreadsheetCell.h"
#include "writers/sheet/ExcelSheet.h"
#include "writers/sheet/SpreadsheetPackageWriter.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

// Prints "TEXT<TAB>VALUE" for every cell of the first table, as odfpy reads them.
constexpr const char* kReadCells = R"(
import sys
from odf.opendocument import load
from odf.table import TableCell
from odf.text import P
from odf import teletype
for cell in load(sys.argv[1]).getElementsByType(TableCell):
    paragraphs = cell.getElementsByType(P)
    if paragraphs:
        print(teletype.extractText(paragraphs[0]) + "\t" + str(cell.getAttribute("value")))
)";

// A number cell shows what its format displays and keeps the shortest text of its value: a
// reader that does not recompute the display (odfpy) shows "6.19", not the double's 17 digits.
TEST(SpreadsheetDisplayTextTest, NumberCellsShowTheirFormattedValue) {
    ExcelSheet sheet(true);
    const std::pair<std::u16string, std::u16string> cells[] = {{u"6.19", u""},
                                                               {u"0.1", u""},
                                                               {u"1,234.50", u"$#,##0.00"},
                                                               {u"-1234567.5", u"#,##0.00"},
                                                               {u"0.125", u"0.0%"},
                                                               {u"1234567", u"#,##0"}};
    std::int32_t row = 0;
    for (const auto& [text, format] : cells) {
        S_SpreadsheetCellInput input;
        input.row = row++;
        input.column = 1;
        input.text = text;
        input.format = format;
        static_cast<void>(AddSpreadsheetCell(sheet, input, {}));
    }
    Testing::TempDir dir;
    ASSERT_EQ(WriteOdsSpreadsheet(dir / "numbers.ods", sheet), "");
    const auto read =
        Testing::RunProgram({"python3", "-c", kReadCells, (dir / "numbers.ods").string()});
    ASSERT_EQ(read.exitCode, 0) << "python3-odf is needed for this test: " << read.err;
    EXPECT_EQ(read.out, "6.19\t6.19\n"
                        "0.1\t0.1\n"
                        "$1,234.50\t1234.5\n"
                        "-1,234,567.50\t-1234567.5\n"
                        "12.5%\t0.125\n"
                        "1,234,567\t1234567\n");
}

} // namespace
} // namespace Vantrel::QST
