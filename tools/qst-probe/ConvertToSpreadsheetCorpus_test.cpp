#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sstream>

namespace Vantrel::Probe {
namespace {

using Testing::CorpusFolder;
using Testing::RunProgram;
using Testing::TempDir;

std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

int PageCount(const std::filesystem::path& pdf) {
    const auto info = RunProgram({"pdfinfo", pdf.string()});
    std::istringstream lines(info.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Pages:", 0) == 0) {
            return std::stoi(line.substr(6));
        }
    }
    return 0;
}

double Figure(const std::string& report, const std::string& name) {
    const std::size_t at = report.find(name + " ");
    return at == std::string::npos ? -1.0 : std::stod(report.substr(at + name.size() + 1));
}

// The ICDAR 2013 table documents with their structure files: the share of the structure's
// horizontally and vertically adjacent cell pairs that stand next to each other in our sheet
// (each page converted on its own), beside the same share for a split of `pdftotext -layout`
// lines on runs of two blanks, which the sheet must not fall below; for the workbook file
// (BIFF) and for the workbook route (XLSX); then the shares over all pairs of all documents,
// where the workbook route must keep as many pairs as the workbook file.
TEST(ConvertToSpreadsheetCorpusTest, IcdarTablesKeepCellsAdjacent) {
    const auto folder = CorpusFolder("tables");
    if (!folder || !Testing::PeerAvailable("pdftotext")) {
        GTEST_SKIP() << "no table corpus or no pdftotext";
    }
    int documents = 0;
    // Per extension: pairs, pairs kept by us, pairs kept by the floor.
    std::map<std::string, std::array<double, 3>> pooled;
    for (const auto& entry : std::filesystem::directory_iterator(*folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 8 || name.substr(name.size() - 8) != "-str.xml") {
            continue;
        }
        const std::filesystem::path pdf = *folder / (name.substr(0, name.size() - 8) + ".pdf");
        if (!std::filesystem::exists(pdf)) {
            continue;
        }
        SCOPED_TRACE(name);
        const int pages = PageCount(pdf);
        for (const std::string extension : {"xls", "xlsx"}) {
            TempDir dir;
            for (int page = 1; page <= pages; ++page) {
                const auto out = dir / ("page-" + std::to_string(page) + "." + extension);
                // The workbook is not shown to anyone here.
                const auto run = RunProgram(
                    {"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(), "convert",
                     pdf.string(), out.string(), "--pages", std::to_string(page)});
                ASSERT_EQ(run.exitCode, 0) << run.err;
            }
            const auto score =
                RunProgram({"/usr/bin/python3", SourceDir() + "/tests/fixtures/table-adjacency.py",
                            entry.path().string(), pdf.string(), dir.Path().string(), extension});
            ASSERT_EQ(score.exitCode, 0) << score.err;
            std::cout << name << " " << extension << ": " << score.out;
            EXPECT_GE(Figure(score.out, "ours"), Figure(score.out, "floor"));
            const double pairs = Figure(score.out, "pairs");
            std::array<double, 3>& sums = pooled[extension];
            sums[0] += pairs;
            sums[1] += pairs * Figure(score.out, "ours");
            sums[2] += pairs * Figure(score.out, "floor");
        }
        ++documents;
    }
    EXPECT_GT(documents, 0);
    for (const auto& [extension, sums] : pooled) {
        std::cout << "all documents " << extension << ": pairs " << sums[0] << " ours "
                  << sums[1] / sums[0] << " floor " << sums[2] / sums[0] << '\n';
    }
    EXPECT_GE(pooled["xlsx"][1], pooled["xls"][1]);
}

} // namespace
} // namespace Vantrel::Probe
