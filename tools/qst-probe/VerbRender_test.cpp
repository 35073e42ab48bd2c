/*
 * Draws pages of a small generated PDF through the render verb and checks which PNG files appear
 * and how wide they are. The page widths tie an output file to its page, and a second test covers
 * the argument combinations that must end with exit code 2.
 */
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tools/qst-probe/testing/ProbeTestRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace Vantrel;

// Three pages of different widths (100, 200 and 300 points), so each output names its page.
Testing::PdfBuilder ThreePages() {
    // References such as "3 0 R" rely on the order of the AddObject calls: catalog 1, page tree 2,
    // pages 3 to 5.
    Testing::PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    for (int width : {100, 200, 300}) {
        pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) +
                      " 50] >>");
    }
    pdf.SetTrailer("/Root 1 0 R");
    return pdf;
}

TEST(VerbRenderTest, ARangeDrawsEachPageOfItToItsOwnFile) {
    Testing::TempDir dir;
    ThreePages().WriteTo(dir / "three.pdf");
    // At 72 DPI a point becomes one pixel, so the widths below equal the MediaBox widths.
    ASSERT_TRUE(Testing::RunProbeLines(
        {"render", (dir / "three.pdf").string(), "1,3", "72", (dir / "page-%d.png").string()}));
    const auto first = Testing::ReadPng(dir / "page-1.png");
    const auto third = Testing::ReadPng(dir / "page-3.png");
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->width, 100);
    EXPECT_EQ(third->width, 300);
    EXPECT_FALSE(fs::exists(dir / "page-2.png"));
}

TEST(VerbRenderTest, ARangeNeedsOnePageNumberPlaceInTheName) {
    Testing::TempDir dir;
    ThreePages().WriteTo(dir / "three.pdf");
    const std::string file = (dir / "three.pdf").string();
    // The first three are refused before the file is opened; PastTheEnd needs the real page count
    // of 3.
    Testing::ExpectUsageFailures({
        {"NoPlace", {"render", file, "1-2", "72", (dir / "p.png").string()}, 2},
        {"TwoPlaces", {"render", file, "1-2", "72", (dir / "%d-%d.png").string()}, 2},
        {"OtherPercent", {"render", file, "1-2", "72", (dir / "%s%d.png").string()}, 2},
        {"PastTheEnd", {"render", file, "2-4", "72", (dir / "p%d.png").string()}, 2},
    });
}

} // namespace
