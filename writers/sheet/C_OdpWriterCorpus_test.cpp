#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"
#include "writers/sheet/C_OdpWriter.h"
#include "writers/sheet/testing/OdpReaders.h"

#include <gtest/gtest.h>
#include <iostream>

namespace Vantrel::QST {
namespace {

// The shared corpus's text documents of one column (the folders of the items test), each
// written as a presentation and shown by LibreOffice: every page's words, as pdftotext reads
// them, against the source page's. Left out: multi-column and table pages (pdftotext's own
// grouping of columns differs between a page and its frames), annotation pages (their text
// groups mix lines at distant places), and pages without text.
// One corpus folder a test, so that a parallel run spreads them; LibreOffice is started once
// for the folder's presentations.
class COdpWriterCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(COdpWriterCorpusTest, TextDocumentsKeepTheirWordsPageByPage) {
    const std::vector<std::filesystem::path> files = Testing::CorpusPdfFiles({GetParam()});
    if (files.empty()) {
        GTEST_SKIP() << "the shared corpus is absent";
    }
    ASSERT_TRUE(Testing::LibreOfficeAvailable());
    const Testing::TempDir dir;
    std::vector<std::filesystem::path> written;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].filename().string());
        C_PDF_ConversionSource source(files[i]);
        S_OdpWriterRequest request;
        request.outputPath = dir / (std::to_string(i) + ".odp");
        const C_OdpWriter writer(source, request);
        ASSERT_TRUE(writer.Result().written) << writer.Result().message;
        written.push_back(request.outputPath);
    }
    std::filesystem::create_directory(dir / "lo");
    const Testing::LibreOfficeRun run =
        Testing::ConvertWithLibreOffice(written, "pdf", dir / "lo", std::chrono::seconds(300));
    ASSERT_TRUE(run.finished) << run.log;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].filename().string());
        const std::filesystem::path ours = dir / "lo" / (std::to_string(i) + ".pdf");
        const int pages = Testing::PdfPageCount(files[i]);
        ASSERT_EQ(Testing::PdfPageCount(ours), pages);
        std::vector<std::string> theirs;
        std::vector<std::string> mine;
        for (int page = 1; page <= pages; ++page) {
            const std::vector<std::string> a = Testing::PdfPageWords(files[i], page);
            const std::vector<std::string> b = Testing::PdfPageWords(ours, page);
            theirs.insert(theirs.end(), a.begin(), a.end());
            mine.insert(mine.end(), b.begin(), b.end());
        }
        const double similarity = Testing::WordSimilarity(theirs, mine);
        std::cout << files[i].filename().string() << ": " << similarity << '\n';
        EXPECT_GE(similarity, 0.98);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus,
                         COdpWriterCorpusTest,
                         ::testing::Values("type1", "truetype", "cff", "links", "outlines"),
                         Testing::CorpusFolderParamName);

} // namespace
} // namespace Vantrel::QST
