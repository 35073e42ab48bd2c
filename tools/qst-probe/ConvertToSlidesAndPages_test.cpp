#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/TempDir.h"
#include "writers/document/testing/OutputCheck.h"
#include "writers/sheet/testing/HtmlTestDocuments.h"
#include "writers/sheet/testing/OdpReaders.h"
#include "writers/sheet/testing/OdpTestDocuments.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Vantrel;

// The text fixtures and the outputs made of each: the presentation (PPTX through LibreOffice)
// and the publication (ODG) in its three modes.
const std::vector<std::string> kSources = {"prose", "report", "pictures", "columns"};
const std::vector<std::string> kPublisherModes = {"object", "paragraph", "standard"};

std::vector<std::string> OutputsOf(const std::string& source) {
    std::vector<std::string> outputs = {source + ".pptx"};
    for (const std::string& mode : kPublisherModes) {
        outputs.push_back(source + "-" + mode + ".odg");
    }
    return outputs;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += word + ' ';
    }
    return text;
}

// Each page's size "W x H" as pdfinfo gives it ("612 x 792").
std::vector<std::pair<std::string, std::string>> PageSizes(const std::filesystem::path& pdf) {
    const Testing::ProgramRun run =
        Testing::RunProgram({"pdfinfo", "-f", "1", "-l", "100", pdf.string()});
    std::vector<std::pair<std::string, std::string>> sizes;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("Page") || line.find("size:") == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(line.find("size:") + 5));
        std::string width;
        std::string by;
        std::string height;
        fields >> width >> by >> height;
        sizes.emplace_back(width, height);
    }
    return sizes;
}

// "400.00pt" for "400".
std::string PointsText(const std::string& number) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << std::stod(number) << "pt";
    return text.str();
}

// The pages with pictures or drawings: the pictures page, and the report's first page (a red
// block) and third (a blue one).
bool HasPagePicture(const std::string& source, std::size_t pageIndex) {
    return source == "pictures" || (source == "report" && pageIndex != 1);
}

class ConvertToSlidesAndPagesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<Testing::TempDir>();
        const Testing::TempDir& d = *dir;
        Testing::MakePdfFromPostScript(d / "prose.pdf", Testing::kProsePages);
        Testing::ReportDocument().WriteTo(d / "report.pdf");
        Testing::WritePicturePdf(d / "pictures.pdf");
        const Testing::ProgramRun columns = Testing::RunProgram(
            {"/usr/bin/python3", Testing::SourceDir() + "/tests/fixtures/make-layout-pdf.py",
             "columns2", (d / "columns.pdf").string()});
        ASSERT_EQ(columns.exitCode, 0) << columns.err;
        for (const std::string& source : kSources) {
            const std::string pdf = (d / (source + ".pdf")).string();
            runs[source + ".pptx"] =
                Testing::RunProgram({Testing::BuiltProgram("qst-probe").string(), "convert", pdf,
                                     (d / (source + ".pptx")).string()});
            for (const std::string& mode : kPublisherModes) {
                const std::string out = source + "-" + mode + ".odg";
                runs[out] =
                    Testing::RunProgram({Testing::BuiltProgram("qst-probe").string(), "convert",
                                         pdf, (d / out).string(), "--publisher-mode", mode});
            }
        }
        std::vector<std::filesystem::path> written;
        for (const auto& [name, run] : runs) {
            if (std::filesystem::exists(d / name)) {
                written.push_back(d / name);
            }
        }
        std::filesystem::create_directory(d / "lo");
        const Testing::LibreOfficeRun run =
            Testing::ConvertWithLibreOffice(written, "pdf", d / "lo", std::chrono::seconds(280));
        ASSERT_TRUE(run.finished) << run.log;
    }
    static void TearDownTestSuite() { dir.reset(); }

    static std::unique_ptr<Testing::TempDir> dir;
    static std::map<std::string, Testing::ProgramRun> runs;
};

std::unique_ptr<Testing::TempDir> ConvertToSlidesAndPagesTest::dir;
std::map<std::string, Testing::ProgramRun> ConvertToSlidesAndPagesTest::runs;

// LibreOffice prints every output with one page per source page, and pdftotext reads each
// page's words in the source page's order.
TEST_F(ConvertToSlidesAndPagesTest, LibreOfficeShowsEachPagesWordsInOrder) {
    for (const std::string& source : kSources) {
        const std::filesystem::path pdf = *dir / (source + ".pdf");
        const int pages = Testing::PdfPageCount(pdf);
        for (const std::string& output : OutputsOf(source)) {
            SCOPED_TRACE(output);
            ASSERT_EQ(runs[output].exitCode, 0) << runs[output].err;
            const std::filesystem::path ours =
                *dir / "lo" / (std::filesystem::path(output).stem().string() + ".pdf");
            ASSERT_EQ(Testing::PdfPageCount(ours), pages);
            for (int page = 1; page <= pages; ++page) {
                SCOPED_TRACE(page);
                const std::vector<std::string> expected = Testing::PdfPageWords(pdf, page);
                const std::vector<std::string> got = Testing::PdfPageWords(ours, page);
                EXPECT_GE(Testing::WordSimilarity(expected, got), 0.99) << Joined(got);
            }
        }
    }
}

// Every publication is a valid package: "mimetype" first and stored, its XML well formed,
// every part listed, every style, master page and layout it names defined, no span inside a
// span, no negative length; one draw:page per source page, each of its source page's size,
// and text frames on every page with text.
TEST_F(ConvertToSlidesAndPagesTest, PublicationsAreValidWithAPagePerSourcePage) {
    for (const std::string& source : kSources) {
        const std::filesystem::path pdf = *dir / (source + ".pdf");
        const auto sizes = PageSizes(pdf);
        for (const std::string& mode : kPublisherModes) {
            const std::string output = source + "-" + mode + ".odg";
            SCOPED_TRACE(output);
            const auto summary = Testing::ReadOdpSummary(*dir / output);
            ASSERT_TRUE(summary);
            EXPECT_EQ(summary->first, "mimetype 0");
            for (const auto& [part, code] : summary->xml) {
                EXPECT_EQ(code, 0) << part;
            }
            EXPECT_TRUE(summary->problems.empty()) << summary->problems.front();
            EXPECT_TRUE(summary->loaded);
            ASSERT_EQ(summary->slides.size(), sizes.size());
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                SCOPED_TRACE(i + 1);
                EXPECT_EQ(summary->slides[i].width, PointsText(sizes[i].first));
                EXPECT_EQ(summary->slides[i].height, PointsText(sizes[i].second));
                if (!Testing::PdfPageWords(pdf, static_cast<int>(i) + 1).empty()) {
                    EXPECT_GT(summary->slides[i].textFrames, 0);
                }
                // A page with pictures or drawings has its page picture behind the text.
                EXPECT_EQ(summary->slides[i].pictureFrames, HasPagePicture(source, i) ? 1 : 0);
            }
        }
    }
}

// A PPTX holds one slide per source page, and the page pictures of the pages that have one.
TEST_F(ConvertToSlidesAndPagesTest, PresentationsHoldASlidePerPage) {
    for (const std::string& source : kSources) {
        SCOPED_TRACE(source);
        const std::filesystem::path pptx = *dir / (source + ".pptx");
        const Testing::ProgramRun list = Testing::RunProgram({"unzip", "-Z1", pptx.string()});
        const int pages = Testing::PdfPageCount(*dir / (source + ".pdf"));
        for (int slide = 1; slide <= pages + 1; ++slide) {
            const std::string name = "ppt/slides/slide" + std::to_string(slide) + ".xml";
            EXPECT_EQ(list.out.find(name + "\n") != std::string::npos, slide <= pages) << name;
        }
        EXPECT_EQ(list.out.find("ppt/media/") != std::string::npos, HasPagePicture(source, 0));
    }
}

// Without LibreOffice the PPTX target is not written and the presentation is kept beside it
// as OpenDocument, which the message names; the run fails.
TEST_F(ConvertToSlidesAndPagesTest, WithoutLibreOfficeThePresentationIsKept) {
    const Testing::TempDir folder;
    Testing::ReportDocument().WriteTo(folder / "in.pdf");
    const Testing::ProgramRun run = Testing::RunProgram(
        {"env", "QST_SOFFICE=/nonexistent/soffice", Testing::BuiltProgram("qst-probe").string(),
         "convert", (folder / "in.pdf").string(), (folder / "out.pptx").string()});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.pptx"));
    EXPECT_TRUE(std::filesystem::exists(folder / "out.odp"));
    EXPECT_NE(run.err.find((folder / "out.odp").string()), std::string::npos) << run.err;
    const auto summary = Testing::ReadOdpSummary(folder / "out.odp");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->slides.size(), 3U);
    EXPECT_TRUE(summary->problems.empty()) << summary->problems.front();
}

} // namespace
