#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>

namespace Vantrel::Probe {
namespace {

using Testing::RunProbe;
using Testing::RunProgram;
using Testing::TempDir;

// Prints "DARKEST LIGHTEST" (grey levels) of every JPEG picture an RTF file embeds.
constexpr const char* kPictureLevels = R"(
import io, re, sys
from PIL import Image
rtf = open(sys.argv[1], encoding='latin-1').read()
for hexdata in re.findall(r'\\jpegblip\S*\s([0-9a-fA-F\s]+)\}', rtf):
    picture = Image.open(io.BytesIO(bytes.fromhex(''.join(hexdata.split())))).convert('L')
    low, high = picture.getextrema()
    print(low, high)
)";

// A ruled table: light grey cells with black text and mid-grey rules around them.
std::filesystem::path WriteRuledTable(const std::filesystem::path& file) {
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                  "/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>");
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                  "/Encoding /WinAnsiEncoding >>");
    // The cells' grey in 80 pieces: a page with so many drawings is written with pictures.
    std::string content = "0.8 g ";
    for (int piece = 0; piece < 80; ++piece) {
        content += std::to_string(72 + 20 * (piece % 20)) + " " +
                   std::to_string(560 + 30 * (piece / 20)) + " 20 30 re f ";
    }
    content += "0.5 G 1 w ";
    for (int row = 0; row <= 4; ++row) {
        content += "72 " + std::to_string(560 + 30 * row) + " m 472 " +
                   std::to_string(560 + 30 * row) + " l S ";
    }
    for (const int x : {72, 272, 472}) {
        content += std::to_string(x) + " 560 m " + std::to_string(x) + " 680 l S ";
    }
    content += "0 g BT /F1 12 Tf ";
    const char* cells[4][2] = {
        {"Region", "Harvest"}, {"North", "1204"}, {"South", "877"}, {"West", "3150"}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 2; ++column) {
            content += "1 0 0 1 " + std::to_string(80 + 200 * column) + " " +
                       std::to_string(660 - 30 * row) + " Tm (" + cells[row][column] + ") Tj ";
        }
    }
    content += "ET";
    pdf.AddStream("", content);
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(file);
    return file;
}

// The pictures the Word output cuts for a page's drawings come from the page drawn without the
// text its live text shows: a ruled table's pictures hold the grey and the rules, never the
// black of the cells' words drawn a second time.
TEST(ConvertWordPicturesTest, DrawingPicturesHoldNoTextOfTheLiveText) {
    TempDir dir;
    const std::string pdf = WriteRuledTable(dir / "table.pdf").string();
    const std::string rtf = (dir / "table.rtf").string();
    ASSERT_EQ(RunProbe({"convert", pdf, rtf}).exitCode, 0);
    const auto levels = RunProgram({"python3", "-c", kPictureLevels, rtf});
    ASSERT_EQ(levels.exitCode, 0) << "python3-pil is needed for this test: " << levels.err;
    std::istringstream lines(levels.out);
    int pictures = 0;
    for (int low = 0, high = 0; lines >> low >> high; ++pictures) {
        // The rules are mid-grey: only text drawn again would be black.
        EXPECT_GT(low, 60) << "picture " << pictures << " holds black: " << levels.out;
    }
    EXPECT_GT(pictures, 0) << "the page was not written with pictures";
}

} // namespace
} // namespace Vantrel::Probe
