/*
 * Compares the picture list of the probe with that of pdfimages over several corpus folders, and
 * checks the printed boxes on a PDF built here. PdfimagesList and ProbeList reduce both outputs to
 * Picture values in listing order, so the vectors must agree in order as well as in content. The
 * corpus test skips itself when the tool or the files are absent.
 */
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace Vantrel;

// One picture as both tools count it: sample size, components, bits per component.
struct Picture {
    // Kept as the printed words, so the two tools are compared without converting numbers.
    std::string width, height, components, bits;
    bool operator==(const Picture&) const = default;
};

// Lets a failed comparison show a picture as, for example, "3x2 1/16" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Picture& p) {
    return out << p.width << 'x' << p.height << ' ' << p.components << '/' << p.bits;
}

// pdfimages -list by page, leaving out the soft masks and stencil masks it lists after the image
// they belong to (the probe lists the picture once).
std::map<int, std::vector<Picture>> PdfimagesList(const fs::path& file) {
    std::map<int, std::vector<Picture>> pages;
    const auto lines = Testing::RunLines({"pdfimages", "-list", file.string()});
    // The first two lines are the column headings and the rule below them. If the tool gave no
    // result, the map stays empty.
    for (std::size_t i = 2; lines && i < lines->size(); ++i) {
        std::istringstream words((*lines)[i]);
        std::string page, number, type, width, height, colour, components, bits;
        words >> page >> number >> type >> width >> height >> colour >> components >> bits;
        if (type == "smask" || type == "mask") {
            continue;
        }
        // A page gets an entry only when a picture other than a mask is found, so the corpus test
        // asks the probe about those pages alone.
        pages[std::stoi(page)].push_back({width, height, components, bits});
    }
    return pages;
}

std::vector<Picture> ProbeList(const fs::path& file, int page) {
    std::vector<Picture> out;
    const auto lines = Testing::RunProbeLines({"pictures", file.string(), std::to_string(page)});
    for (std::size_t i = 0; lines && i < lines->size(); ++i) {
        std::istringstream words((*lines)[i]);
        Picture p;
        // The box that follows these four words is left unread, because the pdfimages list has
        // nothing to compare it with.
        words >> p.width >> p.height >> p.components >> p.bits;
        out.push_back(p);
    }
    return out;
}

// One corpus folder of pictures a test.
class VerbPicturesCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(VerbPicturesCorpusTest, ImagesMatchPdfimagesList) {
    if (!Testing::PeerAvailable("pdfimages")) {
        GTEST_SKIP() << "pdfimages is not available";
    }
    const std::vector<fs::path> files = Testing::CorpusPdfFiles({GetParam()});
    if (files.empty()) {
        GTEST_SKIP() << "the shared corpus is absent";
    }
    for (const fs::path& file : files) {
        for (const auto& [page, expected] : PdfimagesList(file)) {
            SCOPED_TRACE(file.filename().string() + " page " + std::to_string(page));
            EXPECT_EQ(ProbeList(file, page), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus,
                         VerbPicturesCorpusTest,
                         ::testing::Values("dct", "jpx", "jbig2", "ccitt", "images", "scanned"),
                         Testing::CorpusFolderParamName);

TEST(VerbPicturesTest, ListsBoxesInPoints) {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                  "/Resources << /XObject << /Im 5 0 R >> >> >>");
    // The matrix puts the first image at x 10 to 50 and y 30 to 50 from the bottom; on a page 100
    // high that is 50 to 70 from the top. After Q the inline image fills the unit square at the
    // bottom left, hence 0 99 1 100. Its rows take 2 x 3 x 4 bits, or 3 bytes, so 3 rows need 9.
    pdf.AddStream("", "q 40 0 0 20 10 30 cm /Im Do Q BI /W 2 /H 3 /CS /RGB /BPC 4 ID "
                      "\x01\x02\x03\x04\x05\x06\x07\x08\x09 EI");
    // 3 by 2 samples of 16 bits in one component need the 12 bytes given here.
    pdf.AddStream("/Type /XObject /Subtype /Image /Width 3 /Height 2 /ColorSpace /DeviceGray "
                  "/BitsPerComponent 16",
                  std::string(12, '\x10'));
    pdf.SetTrailer("/Root 1 0 R");
    Testing::TempDir dir;
    pdf.WriteTo(dir / "p.pdf");
    const auto lines = Testing::RunProbeLines({"pictures", (dir / "p.pdf").string(), "1"});
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string>{"3 2 1 16 10.00 50.00 50.00 70.00",
                                                "2 3 3 4 0.00 99.00 1.00 100.00"}));
    // The last number is the expected exit code: a missing or zero page is bad usage, while page 2
    // of a one-page file fails only once the file is read.
    Testing::ExpectUsageFailures({{"NoPage", {"pictures", (dir / "p.pdf").string()}, 2},
                                  {"PageZero", {"pictures", (dir / "p.pdf").string(), "0"}, 2},
                                  {"MissingPage", {"pictures", (dir / "p.pdf").string(), "2"}, 3}});
}

} // namespace
