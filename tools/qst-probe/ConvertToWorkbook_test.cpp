/*
 * Runs the built probe as a child process on generated table PDFs and checks the workbooks it
 * writes. Dump turns a workbook into a set of tab-separated records through a Python script, and
 * the tests look up whole records in that set, so record order is not checked. Each probe run sets
 * QST_OFFICE_SHOW=0, which keeps the finished workbook from being opened. The template test chains
 * two runs: the file saved by the first is edited and fed to the second.
 */
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TablePdf.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

using namespace Vantrel;

// Without the variable the scripts are looked for under the current folder, so the test must then
// start in the source tree.
std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

std::set<std::string> Dump(const std::filesystem::path& file) {
    const auto run = Testing::RunProgram(
        {"/usr/bin/python3", SourceDir() + "/tests/fixtures/xlsx-dump.py", file.string()});
    // A non-fatal check, since a fatal one cannot be used in a function that returns a value;
    // after a failure the caller goes on with whatever lines were printed.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::set<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        // Records without the font fields, which follow the document's fonts.
        std::size_t cut = line.size();
        // A cell record keeps its first six fields: kind, sheet index, cell, type, value and
        // format. The loop stops at the sixth tab, so "cell, 0, C10, text, Item, @" stays and the
        // rest goes. A record with fewer tabs is kept whole; testing for npos stops the search
        // from wrapping round to the start of the line.
        if (line.starts_with("cell\t")) {
            std::size_t at = 0;
            for (int field = 0; field < 6 && at != std::string::npos; ++field) {
                at = line.find('\t', at + 1);
            }
            cut = at == std::string::npos ? line.size() : at;
        }
        lines.insert(line.substr(0, cut));
    }
    return lines;
}

// A workbook run: a sheet per page named after it (the last one shown first), the start cell,
// values with their formats.
TEST(ConvertToWorkbookTest, ExcelSpecialPlacesPagesOnTheirSheets) {
    const Testing::TempDir dir;
    Testing::WriteTablePdf(dir / "in.pdf", 2);
    const auto out = dir / "out.xlsx";
    const auto run =
        Testing::RunProgram({"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(),
                             "convert", (dir / "in.pdf").string(), out.string(), "--excel-special",
                             "--start-cell", "C10", "--sheet-per-page"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::set<std::string> lines = Dump(out);
    // Start cell C10 puts the header in row 10 and the first data row in row 11, with quantity in
    // D and price in E. The second page begins at C10 again on its own sheet, so its quantity 20
    // is also in D11 and its fifth data row in row 15.
    for (const char* const line :
         {"sheet\t0\tPage 1\t0", "sheet\t1\tPage 2\t1", "cell\t0\tC10\ttext\tItem\t@",
          "cell\t0\tD11\tnumber\t10.0\t0", "cell\t0\tE11\tnumber\t1.5\t0.00",
          "cell\t1\tD11\tnumber\t20.0\t0", "cell\t1\tC15\ttext\tClay tiles\t@"}) {
        EXPECT_TRUE(lines.contains(line)) << line;
    }
}

// Without Excel Special the first grid row lands on row 2; the workbook options need .xlsx.
TEST(ConvertToWorkbookTest, PlainRunAndOptionsThatNeedAWorkbook) {
    const Testing::TempDir dir;
    Testing::WriteTablePdf(dir / "in.pdf", 1);
    const auto out = dir / "plain.xlsx";
    ASSERT_EQ(Testing::RunProgram({"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(),
                                   "convert", (dir / "in.pdf").string(), out.string()})
                  .exitCode,
              0);
    const std::set<std::string> lines = Dump(out);
    // With no sheet option the page goes to a single sheet called Sheet1, starting in column A.
    EXPECT_TRUE(lines.contains("sheet\t0\tSheet1\t1"));
    EXPECT_TRUE(lines.contains("cell\t0\tA2\ttext\tItem\t@"));
    const auto refused = Testing::RunProgram(
        {"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(), "convert",
         (dir / "in.pdf").string(), (dir / "x.xls").string(), "--excel-special"});
    // The option check refuses the .xls target before any conversion starts, hence exit code 3 and
    // no file.
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.xls"));
}

// A custom template without lines has them proposed from the table, printed and saved; the
// user then leaves the quantity column out and makes the price column a text column, and the
// conversion with that template writes the columns so.
TEST(ConvertToWorkbookTest, TemplateIsMeasuredThenConvertsWithItsLines) {
    const Testing::TempDir dir;
    Testing::WriteTablePdf(dir / "in.pdf", 1);
    // The count of -1 marks the lines as not measured, which makes the first run propose them. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // probe reads it.
    std::ofstream(dir / "new.tqst")
        << "<?xml version=\"1.0\"?>\n<Template>\n\t<ExcelParams>\n\t\t<YHLine1>12</YHLine1>\n"
           "\t\t<YHLine2>12</YHLine2>\n\t\t<KVLines>-1</KVLines>\n"
           "\t\t<XShiftEvenPages>0</XShiftEvenPages>\n\t\t<aVLines></aVLines>\n"
           "\t\t<aVLineTypes></aVLineTypes>\n\t\t<iVLinesSplit>0</iVLinesSplit>\n"
           "\t\t<iKSpacesToCutTokens>1</iKSpacesToCutTokens>\n\t</ExcelParams>\n\t<Options>\n"
           "\t</Options>\n</Template>\n";
    const auto out = dir / "out.xlsx";
    const auto learn = Testing::RunProgram(
        {"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(), "convert",
         (dir / "in.pdf").string(), out.string(), "--template", (dir / "new.tqst").string(),
         "--save-template", (dir / "learned.tqst").string()});
    ASSERT_EQ(learn.exitCode, 0) << learn.err;
    // The whole standard output is compared, so any change to the wording or spacing of the
    // printed lines breaks this test.
    EXPECT_EQ(learn.out, "lines 3: 0 188 322\nfrom page 1\n");
    // Measuring writes no workbook. Both runs name the same output path, so this also shows that
    // the file dumped later comes from the second run.
    EXPECT_FALSE(std::filesystem::exists(out));

    std::ostringstream saved;
    saved << std::ifstream(dir / "learned.tqst").rdbuf();
    std::string edited = saved.str();
    const std::string types = "<aVLineTypes>D D D </aVLineTypes>";
    const std::size_t at = edited.find(types);
    // Fatal, because replacing at npos would throw.
    ASSERT_NE(at, std::string::npos) << edited;
    edited.replace(at, types.size(), "<aVLineTypes>D - T </aVLineTypes>");
    std::ofstream(dir / "edited.tqst") << edited;
    const auto run = Testing::RunProgram(
        {"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(), "convert",
         (dir / "in.pdf").string(), out.string(), "--template", (dir / "edited.tqst").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::set<std::string> lines = Dump(out);
    // With the quantity left out, the price moves up from column C to B. As text it keeps its
    // printed form, "1.50" with format "@", where a number would be stored as 1.5 with format
    // "0.00".
    for (const char* const line : {"cell\t0\tA2\ttext\tItem\t@", "cell\t0\tB2\ttext\tPrice\t@",
                                   "cell\t0\tA3\ttext\tCopper wire\t@",
                                   "cell\t0\tB3\ttext\t1.50\t@", "cell\t0\tB7\ttext\t5.50\t@"}) {
        EXPECT_TRUE(lines.contains(line)) << line;
    }
    // Two columns remain, so a cell in column C would mean that the dropped column was still
    // written or had left a gap.
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.starts_with("cell\t0\tC")) << line;
    }
}

} // namespace
