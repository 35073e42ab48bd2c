/*
 * Converts three small PDF pages built here to RTF and checks that painted paths come out as
 * drawing shapes, while a rule under words comes out as underlining. The suite's setup does every
 * conversion once and leaves files and results in static members that the tests look up by name.
 * The RTF is searched as plain text; where LibreOffice is available, the OpenDocument text it
 * makes of that RTF is searched as well, and its shapes are counted against the paths the renderer
 * records.
 */
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_PathRecord.h"
#include "convert/model/ScopedSwitch.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "platform/zip/ZipReader.h"
#include "tests/fixtures/LibreOffice.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"
#include "writers/document/C_LayoutDocumentWriter.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace Vantrel::Testing {

namespace {

using Vantrel::Testing::ReadTextFile;

using QST::S_LayoutWriterResult;

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t CountOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The references inside these strings are fixed numbers, so the order of the calls matters:
// catalog 1, page tree 2, page 3, content 4, font 5.
void WritePage(const std::filesystem::path& file, const std::string& content) {
    PdfBuilder pdf;
    pdf.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                  "/Resources << /Font << /F1 5 0 R >> >> >>");
    pdf.AddStream("", content);
    pdf.AddObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.SetTrailer("/Root 1 0 R");
    pdf.WriteTo(file);
}

// A 3 x 3 table ruled by four horizontal and four vertical strokes, a word in each cell.
std::string RuledTable() {
    std::ostringstream out;
    out << "1 w 0 0 0 RG\n";
    for (const int y : {700, 670, 640, 610}) {
        out << "72 " << y << " m 372 " << y << " l S\n";
    }
    for (const int x : {72, 172, 272, 372}) {
        out << x << " 610 m " << x << " 700 l S\n";
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Each word starts 8 points right of its cell's left rule and 10 above its lower one:
            // cell11 stands at (180, 650), in the cell from (172, 640) to (272, 670).
            out << "BT /F1 10 Tf " << 80 + 100 * c << ' ' << 680 - 30 * r << " Td (cell" << r << c
                << ") Tj ET\n";
        }
    }
    return out.str();
}

// The painted paths our renderer records (distinct drawing stamps).
std::size_t SourcePaths(const std::filesystem::path& file) {
    QST::C_PDF_ConversionSource source(file);
    // The switch must be on before the page is drawn, because the loop below reads the records
    // that drawing leaves on the page.
    const QST::ScopedSwitch<bool> record(QST::g_bRecordVectorPaths, true);
    (void)source.DrawPageForConversion(1);
    // Records with the same stamp belong to one painted path, so the set counts them once.
    std::set<std::int32_t> stamps;
    for (const auto& record : source.Document().GetPage(1, 0)->paths) {
        if (const auto* path = dynamic_cast<const QST::S_PathRecord*>(record.get())) {
            stamps.insert(path->stamp);
        }
    }
    return stamps.size();
}

class LayoutWriterDrawingsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = std::make_unique<TempDir>();
        WritePage(*dir / "ruled.pdf", RuledTable());
        // A filled rectangle, a filled triangle and a stroked zigzag.
        WritePage(*dir / "drawings.pdf",
                  "1 0 0 rg 72 500 100 60 re f\n0 0 1 rg 250 500 m 330 500 l 290 570 l h f\n"
                  "0 0.5 0 RG 2 w 380 500 m 420 560 l 460 500 l 500 560 l S\n");
        // A line 2 points under the first words, and a line of text without one.
        WritePage(*dir / "underlined.pdf",
                  "BT /F1 12 Tf 72 700 Td (Underlined words here) Tj ET\n"
                  "0.6 w 72 698 m 190 698 l S\nBT /F1 12 Tf 72 600 Td (Plain line after) Tj ET\n");
        std::vector<std::filesystem::path> rtfs;
        for (const char* name : {"ruled", "drawings", "underlined"}) {
            QST::C_PDF_ConversionSource source(*dir / (std::string(name) + ".pdf"));
            QST::S_LayoutWriterRequest request;
            request.outputPath = *dir / (std::string(name) + ".rtf");
            // The constructor does the whole conversion, so the result can be read at once; it is
            // stored because the writer ends with this pass of the loop.
            const QST::C_LayoutDocumentWriter writer(source, request);
            results[name] = writer.Result();
            rtfs.push_back(request.outputPath);
        }
        // The RTF files are enough for the first part of each test, so setup ends here without a
        // failure.
        if (!LibreOfficeAvailable()) {
            return;
        }
        std::filesystem::create_directory(*dir / "odt");
        const LibreOfficeRun odt =
            ConvertWithLibreOffice(rtfs, "odt", *dir / "odt", std::chrono::seconds(180));
        ASSERT_TRUE(odt.finished) << odt.log;
    }
    static void TearDownTestSuite() { dir.reset(); }

    static std::string Rtf(const std::string& name) {
        EXPECT_TRUE(results[name].Succeeded()) << results[name].message;
        return ReadTextFile(results[name].rtfPath);
    }
    // Call this only after LibreOfficeAvailable() has held, since setup makes the odt folder only
    // then. The document's body is the content.xml entry of the zip package.
    static std::string OdtContent(const std::string& name) {
        Platform::Zip::ZipReader zip;
        std::string content;
        EXPECT_TRUE(zip.Open(*dir / "odt" / (name + ".odt")));
        EXPECT_TRUE(zip.ReadEntry("content.xml", content));
        return content;
    }

    static std::unique_ptr<TempDir> dir;
    static std::map<std::string, S_LayoutWriterResult> results;
};

std::unique_ptr<TempDir> LayoutWriterDrawingsTest::dir;
std::map<std::string, S_LayoutWriterResult> LayoutWriterDrawingsTest::results;

// RTF positions are in twips, 20 to a point, measured from the top of the page. The rectangle's
// upper edge at 560 is 792 - 560 = 232 points down, hence shptop 4640; its right edge at 172 gives
// 3440.
TEST_F(LayoutWriterDrawingsTest, EveryPathIsADrawingShape) {
    // Eight rules: eight line shapes; three drawings: three freeforms.
    EXPECT_EQ(CountOf(Rtf("ruled"), "{\\sn shapeType}{\\sv 20}"), 8U);
    EXPECT_EQ(CountOf(Rtf("drawings"), "{\\sn shapeType}{\\sv 0}"), 3U);
    // The rectangle and the triangle are painted with f; the zigzag is only stroked.
    EXPECT_EQ(CountOf(Rtf("drawings"), "{\\sn fFilled}{\\sv 1}"), 2U);
    // The filled rectangle keeps its size: 100 x 60 points at (72, 232).
    EXPECT_NE(Rtf("drawings").find("\\shpleft1440\\shptop4640\\shpright3440\\shpbottom5840"),
              std::string::npos);
    // Skipping comes after the RTF checks, so those still run without LibreOffice.
    if (!LibreOfficeAvailable()) {
        GTEST_SKIP() << "soffice is not installed";
    }
    const std::string ruled = OdtContent("ruled");
    EXPECT_EQ(CountOf(ruled, "<draw:line "), SourcePaths(*dir / "ruled.pdf"));
    const std::string drawings = OdtContent("drawings");
    EXPECT_EQ(CountOf(drawings, "<draw:custom-shape "), SourcePaths(*dir / "drawings.pdf"));
    // The table's words stay text.
    EXPECT_NE(ruled.find("cell11"), std::string::npos);
}

TEST_F(LayoutWriterDrawingsTest, UnderlinedTextIsUnderlinedNotDrawnTwice) {
    const std::string rtf = Rtf("underlined");
    EXPECT_EQ(CountOf(rtf, "{\\shp"), 0U);
    EXPECT_NE(rtf.find("\\ul Underlined"), std::string::npos);
    EXPECT_EQ(CountOf(rtf, "\\ul "), 1U);
    if (!LibreOfficeAvailable()) {
        GTEST_SKIP() << "soffice is not installed";
    }
    const std::string content = OdtContent("underlined");
    EXPECT_EQ(CountOf(content, "<draw:"), 0U);
    EXPECT_NE(content.find("style:text-underline-style=\"solid\""), std::string::npos);
}

} // namespace
} // namespace Vantrel::Testing
