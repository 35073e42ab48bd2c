/*
 * Builds a fax TIFF and an image-only PDF from the same two printed sentences and checks that
 * several probe verbs get the words back out of the pixels. The conversions run first, then the
 * refused options and the layout listing, and a single LibreOffice run turns the three RTF files
 * into plain text. All recognised texts are then compared with one word list taken from the
 * printed lines. The conversion with recognition off is the counterpart that must yield none of
 * those words.
 */
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/ScanImages.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Vantrel;

// Reads the whole file at once; a file that cannot be opened gives an empty string instead of an
// error.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A scan converted to RTF reads as its sentences in LibreOffice, as a fax TIFF and as a PDF page
// holding only the scanned image, both with the default options; the text and items verbs read
// the scanned PDF's words too; with OCR off the text is not there; image files open by their
// content whatever their names.
TEST(VerbConvertOcrTest, ScansConvertToTheirWordsAndImagesOpenByContent) {
    ASSERT_TRUE(Testing::LibreOfficeAvailable());
    const Testing::TempDir dir;
    // These lines are both the input of the page and the source of the expected words, so a
    // changed sentence needs no second edit except for the two words searched for in the order
    // check.
    const std::vector<Testing::PrintedLine> printed = {
        {"Morning trains leave the northern station early.", 30, 100, 14},
        {"Passengers carry umbrellas through the spring.", 30, 70, 14},
    };
    Testing::WritePrintedPage(dir / "page.ps", 360, 144, printed);
    ASSERT_TRUE(Testing::RunGhostscript(dir / "page.ps", "tiffg4", 300, dir / "SCAN.TIF"));
    // The copy has the same bytes under an extension that says nothing about images, so opening it
    // depends on the content.
    std::filesystem::copy_file(dir / "SCAN.TIF", dir / "scan.dat");
    ASSERT_TRUE(Testing::RunGhostscript(dir / "page.ps", "pgmraw", 300, dir / "page.pgm"));
    const auto grey = Testing::ReadPgm(dir / "page.pgm");
    ASSERT_TRUE(grey);
    // The PDF is made from the grey raster and not from the PostScript, which would bring real
    // text along and leave nothing to recognise.
    Testing::WriteScannedPdf(*grey, 300, dir / "scan.pdf");

    const auto read =
        Testing::RunProbe({"convert", (dir / "SCAN.TIF").string(), (dir / "read.rtf").string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const auto pdf =
        Testing::RunProbe({"convert", (dir / "scan.pdf").string(), (dir / "pdf.rtf").string()});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
    // Mode 3 switches recognition off; the conversion must still succeed, only without the words.
    const auto off = Testing::RunProbe(
        {"convert", (dir / "scan.dat").string(), (dir / "off.rtf").string(), "--ocr", "3"});
    ASSERT_EQ(off.exitCode, 0) << off.err;
    const auto text =
        Testing::RunProbe({"text", (dir / "scan.pdf").string(), (dir / "scan.txt").string()});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const auto items = Testing::RunProbeLines({"items", (dir / "scan.pdf").string(), "1"});
    ASSERT_TRUE(items);
    // Exit code 2 marks a usage error: a mode that does not exist, the option given twice, and a
    // mode the text verb does not take.
    Testing::ExpectUsageFailures({
        {"BadMode",
         {"convert", (dir / "SCAN.TIF").string(), (dir / "x.rtf").string(), "--ocr", "9"},
         2},
        {"TwoModes",
         {"convert", (dir / "SCAN.TIF").string(), (dir / "x.rtf").string(), "--ocr", "1", "--ocr",
          "2"},
         2},
        {"TextBadMode",
         {"text", (dir / "scan.pdf").string(), (dir / "x.txt").string(), "--ocr", "0"},
         2},
    });
    const auto layout = Testing::RunProbeLines({"layout", (dir / "scan.dat").string(), "--flow"});
    ASSERT_TRUE(layout);
    // Without recognised words the flow of the page is a single picture.
    EXPECT_EQ(*layout, (std::vector<std::string>{"page 1", "0\t1\tpicture"}));

    std::filesystem::create_directory(dir / "txt");
    // Each output keeps the stem of its RTF, so read.rtf is looked up below as txt/read.txt.
    const auto office =
        Testing::ConvertWithLibreOffice({dir / "read.rtf", dir / "pdf.rtf", dir / "off.rtf"},
                                        "txt:Text", dir / "txt", std::chrono::seconds(120));
    ASSERT_TRUE(office.finished) << office.log;
    std::vector<std::string> expected;
    for (const auto& line : printed) {
        const auto words = Testing::WordsOf(line.text);
        expected.insert(expected.end(), words.begin(), words.end());
    }
    std::string itemLines;
    for (const std::string& line : *items) {
        itemLines += line + "\n";
    }
    const std::pair<const char*, std::string> recognised[] = {
        {"TIFF", FileText(dir / "txt" / "read.txt")},
        {"PDF", FileText(dir / "txt" / "pdf.txt")},
        {"PDF text verb", FileText(dir / "scan.txt")},
        {"PDF items verb", itemLines},
    };
    for (const auto& [name, words] : recognised) {
        SCOPED_TRACE(name);
        // The two sentences hold 13 words, so one lost word gives 12/13, about 0.92, and fails:
        // the limit in effect asks for every word.
        EXPECT_GE(Testing::WordRecall(expected, Testing::WordsOf(words)), 0.98) << words;
        // Recall says nothing about order, so this checks that the upper line comes before the
        // lower one.
        EXPECT_LT(words.find("Morning"), words.find("Passengers")) << words;
    }
    EXPECT_EQ(Testing::WordRecall(expected, Testing::WordsOf(FileText(dir / "txt" / "off.txt"))),
              0.0);
}

} // namespace
