/*
 * Three tests run ReadXlsxWorkbook on files in a temporary directory: one made by openpyxl in a
 * Python process, one made by WriteXlsxWorkbook, and inputs that are no workbook. The results are
 * looked up through CellAt, and a null check comes before a cell is dereferenced, so a missing
 * cell ends the test instead of crashing it. The second test depends on its order: write, read,
 * change, write over the same file, read again.
 */
#include "platform/office/XlsxWorkbookReader.h"

#include "platform/office/ExcelWorkbookModel.h"
#include "platform/office/XlsxWorkbookWriter.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::Platform::Office {
namespace {

// The key is row first, then column, both counted from 1, so B7 is looked up as (7, 2). The
// pointer refers into the sheet's own map, so it must not outlive the workbook; null means that no
// cell is stored there.
const ExcelCell* CellAt(const ExcelSheetData& sheet, std::int32_t row, std::int32_t column) {
    const auto found = sheet.cells.find({row, column});
    return found == sheet.cells.end() ? nullptr : &found->second;
}

// A workbook of three sheets written by an outside program (openpyxl): names, texts, numbers,
// a formula's cached value absent, a boolean.
TEST(XlsxWorkbookReader, ReadsTheSheetsAndCellsOfAnOutsideWorkbook) {
    Testing::TempDir dir;
    const std::filesystem::path file = dir / "outside.xlsx";
    const Testing::ProgramRun made = Testing::RunProgram(
        {"python3", "-c",
         "import sys, openpyxl\n"
         "b = openpyxl.Workbook(); s = b.active; s.title = 'Costs'\n"
         "s['A1'] = 'Item'; s['B7'] = 12.5; s['C2'] = 'caf\\u00e9'; s['D3'] = True\n"
         "b.create_sheet('Second')['A1'] = 'two'\n"
         "b.create_sheet('Third')\n"
         "b.save(sys.argv[1])\n",
         file.string()});
    // A failed script skips this test instead of failing it, because openpyxl is an optional
    // package.
    if (made.exitCode != 0) {
        GTEST_SKIP() << "openpyxl is not installed: " << made.err;
    }
    ExcelWorkbookModel workbook;
    ASSERT_EQ(ReadXlsxWorkbook(file, workbook), "");
    ASSERT_EQ(workbook.SheetCount(), 3);
    const auto& sheets = workbook.Sheets();
    EXPECT_EQ(sheets[0].name, u"Costs");
    EXPECT_EQ(sheets[1].name, u"Second");
    EXPECT_EQ(sheets[2].name, u"Third");
    const ExcelCell* item = CellAt(sheets[0], 1, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, ExcelValueKind::Text);
    EXPECT_EQ(item->text, u"Item");
    const ExcelCell* number = CellAt(sheets[0], 7, 2);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->kind, ExcelValueKind::Number);
    EXPECT_DOUBLE_EQ(number->number, 12.5);
    ASSERT_NE(CellAt(sheets[0], 2, 3), nullptr);
    EXPECT_EQ(CellAt(sheets[0], 2, 3)->text, u"caf\u00e9");
    ASSERT_NE(CellAt(sheets[1], 1, 1), nullptr);
    EXPECT_EQ(CellAt(sheets[1], 1, 1)->text, u"two");
    // A sheet without cells still takes its place in the workbook, with an empty map.
    EXPECT_TRUE(sheets[2].cells.empty());
}

// What our writer wrote reads back, and writing it again keeps the earlier cells beside new ones.
TEST(XlsxWorkbookReader, OurWorkbookReadsBackAndTakesMoreCells) {
    Testing::TempDir dir;
    ExcelWorkbookModel written;
    written.SetSheetName(u"Data");
    // The leading apostrophe marks the value as text and is not kept: '007 is read back as the
    // text 007 with its zeros, while 3.25 below becomes a number.
    written.SetValue(2, 2, u"'007");
    written.SetValue(3, 1, u"3.25");
    // The new sheet becomes the current one, so the name and the value that follow go to sheet 2.
    written.AddSheetAfter(1);
    written.SetSheetName(u"Notes");
    written.SetValue(1, 1, u"'kept");
    const std::filesystem::path file = dir / "ours.xlsx";
    ASSERT_EQ(WriteXlsxWorkbook(written, file), "");
    ExcelWorkbookModel read;
    ASSERT_EQ(ReadXlsxWorkbook(file, read), "");
    ASSERT_EQ(read.SheetCount(), 2);
    EXPECT_EQ(read.Sheets()[0].name, u"Data");
    ASSERT_NE(CellAt(read.Sheets()[0], 2, 2), nullptr);
    EXPECT_EQ(CellAt(read.Sheets()[0], 2, 2)->text, u"007");
    EXPECT_EQ(CellAt(read.Sheets()[0], 2, 2)->kind, ExcelValueKind::Text);
    ASSERT_NE(CellAt(read.Sheets()[0], 3, 1), nullptr);
    EXPECT_DOUBLE_EQ(CellAt(read.Sheets()[0], 3, 1)->number, 3.25);
    // SelectSheet counts from 1 but Sheets() is indexed from 0, so this cell is found in
    // Sheets()[1].
    read.SelectSheet(2);
    read.SetValue(5, 3, u"'added");
    // The same path is written over, so "kept" can only turn up below if the model carried it from
    // the first reading.
    ASSERT_EQ(WriteXlsxWorkbook(read, file), "");
    ExcelWorkbookModel again;
    ASSERT_EQ(ReadXlsxWorkbook(file, again), "");
    ASSERT_NE(CellAt(again.Sheets()[1], 1, 1), nullptr);
    EXPECT_EQ(CellAt(again.Sheets()[1], 1, 1)->text, u"kept");
    ASSERT_NE(CellAt(again.Sheets()[1], 5, 3), nullptr);
}

// Files that are not workbooks are refused with a reason and leave the model as it was.
TEST(XlsxWorkbookReader, RefusesWhatIsNotAWorkbook) {
    Testing::TempDir dir;
    const std::filesystem::path text = dir / "text.xlsx";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the reader opens it.
    std::ofstream(text) << "plain text, not a package";
    ExcelWorkbookModel workbook;
    // This cell is the marker for all three refused reads: the checks at the end find it only if
    // none of them replaced the model.
    workbook.SetValue(1, 1, u"'mine");
    EXPECT_NE(ReadXlsxWorkbook(text, workbook), "");
    EXPECT_NE(ReadXlsxWorkbook(dir / "missing.xlsx", workbook), "");
    const std::filesystem::path zip = dir / "other.xlsx";
    // A real zip archive whose workbook part breaks off inside a tag, so the refusal cannot come
    // from the archive format. zipfile belongs to Python's standard library, hence a failed run is
    // an error here and not a skip.
    const Testing::ProgramRun made = Testing::RunProgram(
        {"python3", "-c",
         "import sys, zipfile\n"
         "z = zipfile.ZipFile(sys.argv[1], 'w'); z.writestr('word/document.xml', '<a/>')\n"
         "z.writestr('xl/workbook.xml', '<workbook><sheets><sheet')\n"
         "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships/>'); z.close()\n",
         zip.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_NE(ReadXlsxWorkbook(zip, workbook), "");
    ASSERT_EQ(workbook.SheetCount(), 1);
    ASSERT_NE(CellAt(workbook.Sheets()[0], 1, 1), nullptr);
    EXPECT_EQ(CellAt(workbook.Sheets()[0], 1, 1)->text, u"mine");
}

} // namespace
} // namespace Vantrel::Platform::Office
