/*
 * Checks the page count, sizes and rotations printed by the info verb against what pdfinfo
 * reports. The expected text is built from two pdfinfo runs, one for the page count and one for
 * the boxes of all those pages, and is then compared with the probe's output as a whole string.
 * One test uses a small page tree with inherited attributes and also covers --lazy; the other goes
 * through the corpus, one folder per test.
 */
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

using Vantrel::Testing::PeerAvailable;
using Vantrel::Testing::RunPeer;

std::filesystem::path Probe() {
    return Vantrel::Testing::ProbeProgram();
}

// A program that gave no result becomes an empty string, which later fails the search for "Pages:"
// or the comparison with the expected text.
std::string Text(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Parsing stops at the first character that is not part of the number, so the rest of a report may
// follow it. Leading blanks are not skipped, and text that does not start with a number gives 0.
double Number(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// What `qst-probe info` should print, from pdfinfo's page count, crop boxes and rotations, with
// the page object's integer rule: each box number loses its fraction before the difference.
std::optional<std::string> ExpectedFromPdfinfo(const std::filesystem::path& file,
                                               const std::vector<std::string>& password = {}) {
    std::vector<std::string> args = {"pdfinfo"};
    args.insert(args.end(), password.begin(), password.end());
    args.push_back(file.string());
    const std::string info = Text(RunPeer(args));
    const std::size_t pagesAt = info.find("\nPages:");
    // No page count means that pdfinfo could not read the document, so there is nothing to compare
    // with.
    if (pagesAt == std::string::npos) {
        return std::nullopt;
    }
    const int pages =
        static_cast<int>(Number(info.substr(info.find_first_not_of(' ', pagesAt + 7))));
    // The options go in just before the file name, which must stay last. The lower bound of 1
    // keeps the page range valid when the count is 0.
    args.insert(args.end() - 1, {"-box", "-f", "1", "-l", std::to_string(std::max(pages, 1))});
    const std::string boxes = Text(RunPeer(args));
    std::map<int, std::string> sizes;
    std::map<int, int> rotations;
    std::istringstream lines(boxes);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string page, number, label;
        words >> page >> number >> label;
        // Lines about a single page start with the separate word "Page", so the "Pages:" line is
        // passed over here.
        if (page != "Page") {
            continue;
        }
        const int index = static_cast<int>(Number(number));
        if (label == "rot:") {
            std::string value;
            words >> value;
            rotations[index] = static_cast<int>(Number(value));
        } else if (label == "CropBox:") {
            std::array<std::string, 4> v;
            words >> v[0] >> v[1] >> v[2] >> v[3];
            // The order of truncation matters: a box [10.5 20 300 400.7] becomes 10, 20, 300, 400
            // and so 290 x 380, whereas truncating the differences would give 289 x 380. The
            // absolute value below accepts corners given in reverse order.
            const auto t = [&](int i) { return static_cast<long>(std::trunc(Number(v[i]))); };
            sizes[index] = std::to_string(std::labs(t(2) - t(0))) + " x " +
                           std::to_string(std::labs(t(3) - t(1)));
        }
    }
    std::string expected = "pages: " + std::to_string(pages) + "\n";
    // The map yields the pages in numeric order. A page without a crop box line is left out, and
    // one without a rotation line counts as 0.
    for (const auto& [index, size] : sizes) {
        expected += "page " + std::to_string(index) + ": " + size + " rot " +
                    std::to_string(rotations[index]) + "\n";
    }
    return expected;
}

TEST(VerbInfoTest, MatchesPdfinfoOnInheritedBoxesAndRotations) {
    if (!PeerAvailable("pdfinfo")) {
        GTEST_SKIP() << "pdfinfo is not installed";
    }
    // Page 1 inherits the root's rotation but has its own crop box. The other three sit under
    // object 4: page 2 inherits its -90 and the root's media box, page 3 gives a rotation beyond a
    // full turn, and page 4 overrides the inherited rotation with 0.
    Vantrel::Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 4 /MediaBox [0 0 595.3 841.9] "
                  "/Rotate 90 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /CropBox [10.5 20 300 400.7] >>");
    pdf.AddObject("<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R 7 0 R] /Count 3 "
                  "/Rotate -90 >>");
    pdf.AddObject("<< /Type /Page /Parent 4 0 R >>");
    pdf.AddObject("<< /Type /Page /Parent 4 0 R /Rotate 450 /MediaBox [0 0 200 100] >>");
    pdf.AddObject("<< /Type /Page /Parent 4 0 R /Rotate 0 >>");
    pdf.SetTrailer("/Root 1 0 R");
    const Vantrel::Testing::TempDir dir;
    const std::filesystem::path file = dir / "tree.pdf";
    pdf.WriteTo(file);
    const std::optional<std::string> expected = ExpectedFromPdfinfo(file);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(Text(RunPeer({Probe().string(), "info", file.string()})), *expected);
    // A lazy run still prints the full count but lists just the first page, so the expected text
    // is cut off before page 2.
    EXPECT_EQ(Text(RunPeer({Probe().string(), "info", "--lazy", file.string()})),
              expected->substr(0, expected->find("page 2:")));
}

// Every PDF of one corpus folder (the parameter) opens or fails as the manifest says (opened
// with its user password when it has one), and one that opens gives the page count, sizes and
// rotations that pdfinfo reads.
class VerbInfoCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(VerbInfoCorpusTest, MatchesPdfinfo) {
    const auto documents = Vantrel::Testing::CorpusDocumentsIn(GetParam(), {".pdf"});
    if (documents.empty() || !PeerAvailable("pdfinfo")) {
        GTEST_SKIP() << "no PDF of " << GetParam() << " in a corpus, or no pdfinfo";
    }
    for (const Vantrel::Testing::CorpusDocument& document : documents) {
        SCOPED_TRACE(document.relative);
        std::vector<std::string> args = {Probe().string(), "info", document.path.string()};
        std::vector<std::string> password;
        if (!document.userPassword.empty()) {
            // The probe and pdfinfo spell the password option differently, so each gets its own
            // argument list.
            args.insert(args.end(), {"--password", document.userPassword});
            password = {"-upw", document.userPassword};
        }
        const auto run = Vantrel::Testing::RunProgram(args);
        Vantrel::Testing::ExpectCorpusOutcome(document, run, true);
        // A document that is not opened has no page list to compare; its outcome was checked
        // against the manifest just above.
        if (run.exitCode != 0) {
            continue;
        }
        const std::optional<std::string> expected = ExpectedFromPdfinfo(document.path, password);
        // Where pdfinfo gives no page count, only the outcome check applies.
        if (expected) {
            EXPECT_EQ(run.out, *expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus,
                         VerbInfoCorpusTest,
                         ::testing::ValuesIn(Vantrel::Testing::CorpusFolderNames()),
                         Vantrel::Testing::CorpusFolderParamName);

} // namespace
