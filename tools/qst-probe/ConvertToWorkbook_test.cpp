#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

using namespace Vantrel;

std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

// A document of `pages` pages, each with a three-column table (a header and five rows).
void WriteTablePdf(const std::filesystem::path& file, int pages) {
    Testing::PdfBuilder pdf;
    const int catalog = pdf.AddObject("");
    const int tree = pdf.AddObject("");
    const int font = pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    std::string kids;
    for (int p = 1; p <= pages; ++p) {
        std::string content = "BT /F1 10 Tf\n";
        const auto cell = [&](int x, int y, const std::string& text) {
            content += "1 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " Tm (" + text +
                       ") Tj\n";
        };
        cell(72, 700, "Item");
        cell(250, 700, "Qty");
        cell(380, 700, "Price");
        static const char* const kNames[] = {"Copper wire", "Steel bolts", "Oak planks",
                                             "Glass panes", "Clay tiles"};
        for (int r = 0; r < 5; ++r) {
            const int y = 686 - 14 * r;
            cell(72, y, kNames[r]);
            cell(250, y, std::to_string(10 * p + r));
            cell(380, y, std::to_string(r + 1) + ".50");
        }
        content += "ET\n";
        const int stream = pdf.AddStream("", content);
        const int page = pdf.AddObject("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 " +
                                       std::to_string(font) + " 0 R >> >> /Contents " +
                                       std::to_string(stream) + " 0 R >>");
        kids += std::to_string(page) + " 0 R ";
    }
    pdf.SetObject(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.SetObject(tree,
                  "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    pdf.SetTrailer("/Root " + std::to_string(catalog) + " 0 R");
    pdf.WriteTo(file);
}

std::set<std::string> Dump(const std::filesystem::path& file) {
    const auto run = Testing::RunProgram(
        {"/usr/bin/python3", SourceDir() + "/tests/fixtures/xlsx-dump.py", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::set<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        // Records without the font fields, which follow the document's fonts.
        std::size_t cut = line.size();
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
    WriteTablePdf(dir / "in.pdf", 2);
    const auto out = dir / "out.xlsx";
    const auto run =
        Testing::RunProgram({"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(),
                             "convert", (dir / "in.pdf").string(), out.string(), "--excel-special",
                             "--start-cell", "C10", "--sheet-per-page"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::set<std::string> lines = Dump(out);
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
    WriteTablePdf(dir / "in.pdf", 1);
    const auto out = dir / "plain.xlsx";
    ASSERT_EQ(Testing::RunProgram({"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(),
                                   "convert", (dir / "in.pdf").string(), out.string()})
                  .exitCode,
              0);
    const std::set<std::string> lines = Dump(out);
    EXPECT_TRUE(lines.contains("sheet\t0\tSheet1\t1"));
    EXPECT_TRUE(lines.contains("cell\t0\tA2\ttext\tItem\t@"));
    const auto refused = Testing::RunProgram(
        {"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(), "convert",
         (dir / "in.pdf").string(), (dir / "x.xls").string(), "--excel-special"});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.xls"));
}

// A custom template without lines has them proposed from the table and printed.
TEST(ConvertToWorkbookTest, TemplateLearningPassPrintsTheLines) {
    const Testing::TempDir dir;
    WriteTablePdf(dir / "in.pdf", 1);
    std::ofstream(dir / "new.tqst")
        << "<?xml version=\"1.0\"?>\n<Template>\n\t<ExcelParams>\n\t\t<YHLine1>12</YHLine1>\n"
           "\t\t<YHLine2>12</YHLine2>\n\t\t<KVLines>-1</KVLines>\n"
           "\t\t<XShiftEvenPages>0</XShiftEvenPages>\n\t\t<aVLines></aVLines>\n"
           "\t\t<aVLineTypes></aVLineTypes>\n\t\t<iVLinesSplit>0</iVLinesSplit>\n"
           "\t\t<iKSpacesToCutTokens>1</iKSpacesToCutTokens>\n\t</ExcelParams>\n\t<Options>\n"
           "\t</Options>\n</Template>\n";
    const auto run =
        Testing::RunProgram({"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(),
                             "convert", (dir / "in.pdf").string(), (dir / "out.xlsx").string(),
                             "--template", (dir / "new.tqst").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "lines 3: 0 188 322\nfrom page 1\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.xlsx"));
}

} // namespace
