#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace Vantrel::Probe {
namespace {

using Testing::RunProgram;

// Real documents of the corpus whose first pages are laid out as text, tables, forms and
// papers; their first page is converted.
constexpr const char* kDocuments[] = {
    "tables/tabula__us-003.pdf",
    "multi-column/pdfjs__tracemonkey.pdf",
    "type3/pypdf-samples__google-doc-document.pdf",
    "truetype/pypdf-samples__002-trivial-libre-office-writer.pdf",
    "outlines/pypdf-samples__pdflatex-outline.pdf",
    "forms/pypdf-samples__libreoffice-form.pdf",
};

// Lowest means the outputs keep today; the aim is a mean of 0.95 and 0.85 on every page.
constexpr double kLeastOdtMean = 0.82;
constexpr double kLeastDocxMean = 0.50;

std::string SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

struct S_InkFigures {
    int sourcePages = -1;
    int ourPages = -1;
    double figure = -1.0;
    std::string line;
};

// Reads the measure's output ("pages S O", "page 1 precision P recall R figure F").
S_InkFigures ReadInkFigures(const std::string& out) {
    S_InkFigures figures;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "pages") {
            words >> figures.sourcePages >> figures.ourPages;
        } else if (kind == "page") {
            figures.line = line;
            const std::size_t at = line.find("figure ");
            if (at != std::string::npos) {
                figures.figure = std::stod(line.substr(at + 7));
            }
        }
    }
    return figures;
}

// The first page of each document converted to ODT and to DOCX (LibreOffice saving our RTF,
// as a user's conversion does), both printed to PDF by one LibreOffice run, and their ink
// compared with the source page's (tests/fixtures/ink-measure.py: pdftoppm at 50 dpi, each
// side's ink dilated, the harmonic mean of the share of our ink on the source's and of the
// source's ink covered by ours). Each ODT has one page, as its source page; a DOCX whose page
// ends in columns still gains a blank page, so its page count is printed. The figures of every
// document are printed with the means of both kinds.
TEST(ConvertWordInkCorpusTest, OdtAndDocxPagesLookLikeTheirSources) {
    const auto corpus = Testing::CorpusFolder();
    if (!corpus || !Testing::PeerAvailable("pdftoppm") || !Testing::LibreOfficeAvailable()) {
        GTEST_SKIP() << "no corpus beside the source tree, no pdftoppm or no LibreOffice";
    }
    const Testing::TempDir dir;
    std::vector<std::filesystem::path> written;
    std::vector<std::filesystem::path> sources;
    for (const char* relative : kDocuments) {
        const std::filesystem::path source = *corpus / relative;
        if (!std::filesystem::exists(source)) {
            continue;
        }
        const std::string stem = source.stem().string();
        for (const std::string kind : {"odt", "docx"}) {
            const std::filesystem::path out = dir / (stem + "-" + kind + "." + kind);
            const auto run =
                RunProgram({"env", "QST_OFFICE_SHOW=0", Testing::ProbeProgram().string(), "convert",
                            source.string(), out.string(), "--pages", "1"});
            ASSERT_EQ(run.exitCode, 0) << relative << ": " << run.err;
            written.push_back(out);
            sources.push_back(source);
        }
    }
    if (written.empty()) {
        GTEST_SKIP() << "none of the documents is in the corpus";
    }
    const std::filesystem::path printed = dir / "pdf";
    std::filesystem::create_directory(printed);
    const auto office =
        Testing::ConvertWithLibreOffice(written, "pdf", printed, std::chrono::seconds(240));
    ASSERT_TRUE(office.finished) << office.log;
    double sums[2] = {0.0, 0.0};
    int counts[2] = {0, 0};
    std::cout << std::fixed << std::setprecision(3);
    for (std::size_t k = 0; k < written.size(); ++k) {
        SCOPED_TRACE(written[k].filename().string());
        const std::filesystem::path pdf =
            printed / std::filesystem::path(written[k]).replace_extension(".pdf").filename();
        const auto measure =
            RunProgram({"/usr/bin/python3", SourceDir() + "/tests/fixtures/ink-measure.py",
                        sources[k].string(), pdf.string(), "1"});
        ASSERT_EQ(measure.exitCode, 0) << measure.err;
        const S_InkFigures figures = ReadInkFigures(measure.out);
        std::cout << written[k].filename().string() << ": pages " << figures.ourPages << ", "
                  << figures.line << '\n';
        const int docx = written[k].extension() == ".docx" ? 1 : 0;
        if (docx == 0) {
            EXPECT_EQ(figures.ourPages, 1);
        }
        sums[docx] += figures.figure;
        ++counts[docx];
    }
    const double odtMean = sums[0] / std::max(counts[0], 1);
    const double docxMean = sums[1] / std::max(counts[1], 1);
    std::cout << "mean ODT " << odtMean << ", DOCX " << docxMean << " over " << counts[0]
              << " pages\n";
    EXPECT_GE(odtMean, kLeastOdtMean);
    EXPECT_GE(docxMean, kLeastDocxMean);
}

} // namespace
} // namespace Vantrel::Probe
