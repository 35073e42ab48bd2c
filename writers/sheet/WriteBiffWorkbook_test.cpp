#include "writers/sheet/WriteBiffWorkbook.h"

#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "writers/sheet/AddSpreadsheetCell.h"
#include "writers/sheet/CompoundDocument.h"
#include "writers/sheet/ExcelSheet.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Vantrel::QST {
namespace {

using Testing::RunProgram;
using Testing::TempDir;

std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

// The cells an outside reader finds: "row col type value format" lines (sheet-cells.py, run by
// the system's Python, which has the distribution's xlrd).
std::string ReadCells(const std::filesystem::path& file) {
    const auto run = RunProgram(
        {"/usr/bin/python3", SourceDir() + "/tests/fixtures/sheet-cells.py", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
}

void AddCell(ExcelSheet& sheet,
             std::int32_t row,
             std::int32_t column,
             std::u16string text,
             std::u16string format) {
    S_SpreadsheetCellInput input;
    input.row = row;
    input.column = column;
    input.text = std::move(text);
    input.format = std::move(format);
    ASSERT_TRUE(AddSpreadsheetCell(sheet, input, {}));
}

// Cells of every kind, read back by xlrd with their types, values and formats: a text that
// only looks like a number stays text, a date is a date, a currency amount keeps its sign in
// the format.
TEST(WriteBiffWorkbookTest, XlrdReadsTypesValuesAndFormats) {
    ExcelSheet sheet(false);
    AddCell(sheet, 0, 1, u"Caf\u00e9 \u20ac", u"@");
    AddCell(sheet, 0, 2, u"1234.5", u"0.0");
    AddCell(sheet, 1, 1, u"007", u"@");
    AddCell(sheet, 1, 2, u"(1,234)", u"#,##0");
    AddCell(sheet, 1, 4, u"31/12/2011", u"@");
    AddCell(sheet, 2, 1, u"12-345", u"@");
    AddCell(sheet, 2, 2, u"1,234.50", u"\u00a3#,##0.00");
    AddCell(sheet, 2, 3, u"29/02/2011", u"@"); // no such day: text
    AddCell(sheet, 3, 1, u"0.125", u"0.0%");
    sheet.SetColumnWidths({2600, 0, 4000});
    TempDir dir;
    const auto file = dir / "cells.xls";
    ASSERT_EQ(WriteBiffWorkbook(file, sheet), "");
    EXPECT_EQ(ReadCells(file), "0\t0\ttext\tCaf\u00e9 \u20ac\tGeneral\n"
                               "0\t1\tnumber\t1234.5\t0.0\n"
                               "1\t0\ttext\t007\tGeneral\n"
                               "1\t1\tnumber\t-1234.0\t#,##0\n"
                               "1\t3\tdate\t2011-12-31\tdd/mm/yyyy\n"
                               "2\t0\ttext\t12-345\tGeneral\n"
                               "2\t1\tnumber\t1234.5\t\u00a3#,##0.00\n"
                               "2\t2\ttext\t29/02/2011\tGeneral\n"
                               "3\t0\tnumber\t0.125\t0.0%\n");
}

// The sheet's last row (65,536th) is written and read; a row past it is refused by the model.
// A sheet of that many rows needs more allocation-table sectors than the header lists, so the
// container's sector list goes on in extra sectors; xlrd follows them.
TEST(WriteBiffWorkbookTest, LastRowAndLongAllocationTable) {
    ExcelSheet sheet(false);
    EXPECT_EQ(sheet.GetCell(ExcelSheet::kMaxRows, 0), nullptr);
    EXPECT_EQ(sheet.GetCell(0, ExcelSheet::kMaxColumns), nullptr);
    for (std::int32_t row = 0; row < ExcelSheet::kMaxRows; ++row) {
        for (std::int32_t column = 0; column < 8; ++column) {
            SheetCell* cell = sheet.GetCell(row, column);
            ASSERT_NE(cell, nullptr);
            cell->kind = SheetCellKind::Number;
            cell->value = row * 8 + column;
        }
    }
    const std::string stream = BuildBiffWorkbookStream(sheet);
    ASSERT_GT(stream.size(), 109U * 128U * 512U);
    TempDir dir;
    const auto file = dir / "long.xls";
    ASSERT_EQ(WriteBiffWorkbook(file, sheet), "");
    const std::string cells = ReadCells(file);
    EXPECT_NE(cells.find("65535\t7\tnumber\t524287.0\tGeneral\n"), std::string::npos);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), '\n'), ExcelSheet::kMaxRows * 8);
}

// An existing file is replaced only by a complete workbook; when the target cannot be
// written the reason comes back and nothing is left behind.
TEST(WriteBiffWorkbookTest, ReplacesOnlyWhenComplete) {
    ExcelSheet sheet(false);
    AddCell(sheet, 0, 1, u"new", u"@");
    TempDir dir;
    const auto file = dir / "old.xls";
    std::ofstream(file) << "old contents";
    ASSERT_EQ(WriteBiffWorkbook(file, sheet), "");
    EXPECT_EQ(ReadCells(file), "0\t0\ttext\tnew\tGeneral\n");

    const auto folder = dir / "folder.xls";
    std::filesystem::create_directory(folder);
    EXPECT_NE(WriteBiffWorkbook(folder, sheet), "");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_NE(WriteBiffWorkbook(dir / "missing" / "a.xls", sheet), "");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2U); // old.xls and folder.xls only
}

TEST(CompoundDocumentTest, RefusesBadNames) {
    EXPECT_FALSE(BuildCompoundDocument(u"", "x"));
    EXPECT_FALSE(BuildCompoundDocument(std::u16string(32, u'a'), "x"));
    const auto small = BuildCompoundDocument(u"Workbook", "x");
    ASSERT_TRUE(small);
    // Header, the stream padded to 4096 bytes, the directory and one table sector.
    EXPECT_EQ(small->size(), 512U * (1 + 8 + 1 + 1));
}

} // namespace
} // namespace Vantrel::QST
