#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// The table documents of the corpus that have a structure file ("NAME-str.xml" beside
// "NAME.pdf"), by NAME; empty when the corpus is absent.
std::vector<std::string> TableDocuments() {
    std::vector<std::string> names;
    const auto folder = CorpusFolder("tables");
    if (!folder) {
        return names;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 8 && name.ends_with("-str.xml") &&
            std::filesystem::exists(*folder / (name.substr(0, name.size() - 8) + ".pdf"))) {
            names.push_back(name.substr(0, name.size() - 8));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One table document a test.
class ConvertToSpreadsheetCorpusTest : public ::testing::TestWithParam<std::string> {};

// An ICDAR 2013 table document with its structure file: the share of the structure's
// horizontally and vertically adjacent cell pairs that stand next to each other in our sheet
// (each page converted on its own), beside the same share for a split of `pdftotext -layout`
// lines on runs of two blanks, which the sheet must not fall below; for the workbook file
// (BIFF) and for the workbook route (XLSX), which must keep as many pairs as the workbook file.
TEST_P(ConvertToSpreadsheetCorpusTest, IcdarTableKeepsCellsAdjacent) {
    const auto folder = CorpusFolder("tables");
    if (!folder || !Testing::PeerAvailable("pdftotext")) {
        GTEST_SKIP() << "no table corpus or no pdftotext";
    }
    const std::filesystem::path structure = *folder / (GetParam() + "-str.xml");
    const std::filesystem::path pdf = *folder / (GetParam() + ".pdf");
    const int pages = PageCount(pdf);
    std::map<std::string, double> kept;
    for (const std::string extension : {"xls", "xlsx"}) {
        TempDir dir;
        for (int page = 1; page <= pages; ++page) {
            const auto out = dir / ("page-" + std::to_string(page) + "." + extension);
            // The workbook is not shown to anyone here.
            const auto run =
                RunProgram({"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(), "convert",
                            pdf.string(), out.string(), "--pages", std::to_string(page)});
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
        const auto score =
            RunProgram({"/usr/bin/python3", SourceDir() + "/tests/fixtures/table-adjacency.py",
                        structure.string(), pdf.string(), dir.Path().string(), extension});
        ASSERT_EQ(score.exitCode, 0) << score.err;
        std::cout << GetParam() << " " << extension << ": " << score.out;
        EXPECT_GE(Figure(score.out, "ours"), Figure(score.out, "floor"));
        kept[extension] = Figure(score.out, "ours");
    }
    EXPECT_GE(kept["xlsx"], kept["xls"]);
}

INSTANTIATE_TEST_SUITE_P(Corpus,
                         ConvertToSpreadsheetCorpusTest,
                         ::testing::ValuesIn(TableDocuments()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return Testing::CorpusFolderCaseName(info.param);
                         });
// Without the corpus there is no document to test.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ConvertToSpreadsheetCorpusTest);

} // namespace
} // namespace Vantrel::Probe
