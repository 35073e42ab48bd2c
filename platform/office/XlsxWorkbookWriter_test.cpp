#include "platform/office/XlsxWorkbookWriter.h"

#include "platform/office/ExcelWorkbookModel.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace Vantrel::Platform::Office {
namespace {

std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

// The records xlsx-dump.py prints for a workbook file, one per line.
std::set<std::string> Dump(const std::filesystem::path& file) {
    const auto run = Testing::RunProgram(
        {"/usr/bin/python3", SourceDir() + "/tests/fixtures/xlsx-dump.py", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::set<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        lines.insert(line);
    }
    return lines;
}

// Every kind of content the model holds comes back through openpyxl: sheet names and the active
// sheet, texts (formula-looking ones as texts), numbers and dates with their formats, cell
// fonts with colour (given as 0x00BBGGRR), underline and size, characters in another font,
// column widths.
TEST(XlsxWorkbookWriterTest, OpenpyxlReadsWhatTheModelHolds) {
    ExcelWorkbookModel book;
    book.SetSheetName(u"Page 1");
    ASSERT_TRUE(book.SetNumberFormat(1, 1, u"@"));
    book.SetValue(1, 1, u"007");
    book.SetValue(1, 2, u"'=2*3");
    ASSERT_TRUE(book.SetNumberFormat(2, 1, u"[$$-809]#,##0.00"));
    book.SetValue(2, 1, u"1,234.50");
    book.SetValue(2, 2, u"12.5%");
    book.SetDateValue(3, 1, 38711.0);
    ExcelFont red{u"Liberation Serif", 14.0, true, false, false, 0x0000FFU};
    book.SetValue(4, 1, u"Hello world");
    book.SetFont(4, 1, red);
    ExcelFont blue{u"DejaVu Sans", 9.0, false, false, false, 0xFF0000U};
    book.SetCharactersFont(4, 1, 7, 5, blue);
    book.SetColumnWidth(1, 30.0);
    book.SetColumnWidth(3, 12.0);
    EXPECT_EQ(book.AddSheetAfter(1), 2);
    book.SetSheetName(u"Bad:Name?");
    book.SetValue(1, 1, u"second");
    book.SelectSheet(1);
    book.Activate();

    Testing::TempDir dir;
    const auto file = dir / "out.xlsx";
    ASSERT_EQ(WriteXlsxWorkbook(book, file), "");
    const std::set<std::string> lines = Dump(file);
    const std::vector<std::string> expected = {
        "sheet\t0\tPage 1\t1",
        "sheet\t1\tBad_Name_\t0",
        "width\t0\tA\t30.00",
        "width\t0\tC\t12.00",
        "cell\t0\tA1\ttext\t007\t@\tCalibri\t11.0\tnone\t0\t0\t-",
        "cell\t0\tB1\ttext\t=2*3\tGeneral\tCalibri\t11.0\tnone\t0\t0\t-",
        "cell\t0\tA2\tnumber\t1234.5\t[$$-809]#,##0.00\tCalibri\t11.0\tnone\t0\t0\t-",
        "cell\t0\tB2\tnumber\t0.125\t0.0%\tCalibri\t11.0\tnone\t0\t0\t-",
        "cell\t0\tA3\tdate\t2005-12-25\tdd/mm/yyyy\tCalibri\t11.0\tnone\t0\t0\t-",
        "cell\t0\tA4\ttext\tHello world\tGeneral\tLiberation Serif\t14.0\tsingle\t0\t0\tFF0000",
        "run\t0\tA4\tHello \tLiberation Serif\t14\tFF0000",
        "run\t0\tA4\tworld\tDejaVu Sans\t9\t0000FF",
        "cell\t1\tA1\ttext\tsecond\tGeneral\tCalibri\t11.0\tnone\t0\t0\t-",
    };
    for (const std::string& line : expected) {
        EXPECT_TRUE(lines.contains(line)) << line;
    }
    EXPECT_EQ(lines.size(), expected.size());
    for (const std::string& line : lines) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), line), expected.end()) << line;
    }
}

// A failed write leaves the target as it was.
TEST(XlsxWorkbookWriterTest, FailureLeavesTheTargetAlone) {
    Testing::TempDir dir;
    ExcelWorkbookModel book;
    book.SetValue(1, 1, u"x");
    EXPECT_NE(WriteXlsxWorkbook(book, dir / "missing" / "out.xlsx"), "");
    const auto file = dir / "kept.xlsx";
    std::ofstream(file) << "old";
    ASSERT_EQ(WriteXlsxWorkbook(book, file), "");
    EXPECT_GT(std::filesystem::file_size(file), 3U);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Characters XML cannot hold (U+FFFF from a glyph no map names, controls, half a surrogate
// pair) never reach the package: openpyxl opens it and reads the rest of each text.
TEST(XlsxWorkbookWriterTest, CharactersXmlCannotHoldAreLeftOut) {
    ExcelWorkbookModel book;
    book.SetSheetName(u"Page\uFFFF 1");
    book.SetValue(1, 1, u"a\uFFFFb\uFFFEc\u0001d");
    book.SetValue(2, 1, std::u16string(u"x") + char16_t{0xD800} + u"y\uFFFD");
    book.SetValue(3, 1, u"r\uFFFFs");
    book.SetCharactersFont(3, 1, 1, 1,
                           ExcelFont{u"Dejavu\uFFFF Sans", 9.0, false, false, false, 0});
    Testing::TempDir dir;
    const auto file = dir / "out.xlsx";
    ASSERT_EQ(WriteXlsxWorkbook(book, file), "");
    const std::set<std::string> lines = Dump(file);
    EXPECT_TRUE(lines.contains("sheet\t0\tPage 1\t1"));
    EXPECT_TRUE(lines.contains("cell\t0\tA1\ttext\tabcd\tGeneral\tCalibri\t11.0\tnone\t0\t0\t-"));
    EXPECT_TRUE(
        lines.contains("cell\t0\tA2\ttext\tx\uFFFDy\uFFFD\tGeneral\tCalibri\t11.0\tnone\t0\t0\t-"));
}

} // namespace
} // namespace Vantrel::Platform::Office
