#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/ScanImages.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Vantrel;

// A scan converted to RTF reads as its sentences in LibreOffice; with OCR off the text is not
// there; image files open by their content whatever their names.
TEST(VerbConvertOcrTest, AScanConvertsToItsWordsAndImagesOpenByContent) {
    ASSERT_TRUE(Testing::LibreOfficeAvailable());
    const Testing::TempDir dir;
    const std::vector<Testing::PrintedLine> printed = {
        {"Morning trains leave the northern station early.", 30, 100, 14},
        {"Passengers carry umbrellas through the spring.", 30, 70, 14},
    };
    Testing::WritePrintedPage(dir / "page.ps", 360, 144, printed);
    ASSERT_TRUE(Testing::RunGhostscript(dir / "page.ps", "tiffg4", 300, dir / "SCAN.TIF"));
    std::filesystem::copy_file(dir / "SCAN.TIF", dir / "scan.dat");

    const auto read =
        Testing::RunProbe({"convert", (dir / "SCAN.TIF").string(), (dir / "read.rtf").string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const auto off = Testing::RunProbe(
        {"convert", (dir / "scan.dat").string(), (dir / "off.rtf").string(), "--ocr", "3"});
    ASSERT_EQ(off.exitCode, 0) << off.err;
    Testing::ExpectUsageFailures({
        {"BadMode",
         {"convert", (dir / "SCAN.TIF").string(), (dir / "x.rtf").string(), "--ocr", "9"},
         2},
        {"TwoModes",
         {"convert", (dir / "SCAN.TIF").string(), (dir / "x.rtf").string(), "--ocr", "1", "--ocr",
          "2"},
         2},
    });
    const auto layout = Testing::RunProbeLines({"layout", (dir / "scan.dat").string(), "--flow"});
    ASSERT_TRUE(layout);
    EXPECT_EQ(*layout, (std::vector<std::string>{"page 1", "0\t1\tpicture"}));

    std::filesystem::create_directory(dir / "txt");
    const auto office = Testing::ConvertWithLibreOffice(
        {dir / "read.rtf", dir / "off.rtf"}, "txt:Text", dir / "txt", std::chrono::seconds(120));
    ASSERT_TRUE(office.finished) << office.log;
    const auto text = [&](const char* name) {
        std::ifstream in(dir / "txt" / name);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    };
    std::vector<std::string> expected;
    for (const auto& line : printed) {
        const auto words = Testing::WordsOf(line.text);
        expected.insert(expected.end(), words.begin(), words.end());
    }
    const std::string recognised = text("read.txt");
    EXPECT_GE(Testing::WordRecall(expected, Testing::WordsOf(recognised)), 0.98) << recognised;
    EXPECT_LT(recognised.find("Morning"), recognised.find("Passengers")) << recognised;
    EXPECT_EQ(Testing::WordRecall(expected, Testing::WordsOf(text("off.txt"))), 0.0);
}

} // namespace
