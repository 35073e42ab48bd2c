/*
 * Checks the page steps on generated PDFs whose pages carry the text "Page" and their number. The
 * results are read mostly from the saved files: page boxes from qpdf's JSON, the drawn position
 * from the ink of a rendered page, the page order from the extracted text. The refusal and abort
 * tests also pin the record's code and EEC, and the file tests what must or must not be left on
 * disk.
 */
#include "creator/postprocess/QPPageGeometry.h"

#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::KRD {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::TempDir;

// A point is 1/72 inch and an inch 25.4 mm, so 420 mm are about 1190.55 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

struct Loaded {
    CQuickPDF q;
    PostProcessContext context;
    explicit Loaded(const std::filesystem::path& file) {
        // EXPECT and not ASSERT, because ASSERT returns from the function with a value, which a
        // constructor does not allow.
        EXPECT_NE(q.LoadFromFile(file), 0);
        // Set here because a resize at 100 percent returns before it sets the unit, and its test
        // then reads the page width in millimetres.
        q.SetMeasurementUnit(1);
    }
};

TEST(QPPageGeometryTest, OptionsPageSize) {
    double w = 0;
    double h = 0;
    GetOptionsPageSize({210, 297, 1, 100}, w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(210.0, 297.0));
    GetOptionsPageSize({210, 297, 0, 100}, w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(297.0, 210.0));
}

TEST(QPPageGeometryTest, ScalingHundredChangesAndSavesNothing) {
    TempDir dir;
    WritePagesPdf(dir / "in.pdf", 2, 420 * kPointsPerMm, 297 * kPointsPerMm);
    Loaded run(dir / "in.pdf");
    // The 1 x 1 target would show in the page width if the step touched the page at all.
    EXPECT_EQ(QPResizePages(run.q, dir / "out.pdf", {1, 1, 0, 100}, run.context).code, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
    EXPECT_NEAR(run.q.PageWidth(), 420, 1e-6);
}

// Scaling 50 onto 210 x 297 of a 420 x 297 page: f = 0.5 x min(0.5, 1.0) = 0.25, the page is
// drawn 105 x 74.25 centred on a 210 x 297 page.
TEST(QPPageGeometryTest, ResizeScalesAndCentresEveryPage) {
    TempDir dir;
    WritePagesPdf(dir / "in.pdf", 3, 420 * kPointsPerMm, 297 * kPointsPerMm);
    Loaded run(dir / "in.pdf");
    ASSERT_EQ(QPResizePages(run.q, dir / "in.pdf", {210, 297, 1, 50}, run.context).code, 0);
    EXPECT_TRUE(QpdfCheckPasses(dir / "in.pdf"));
    const auto json = QpdfJson(dir / "in.pdf");
    ASSERT_EQ(ArraySize(Get(json, "pages")), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        const auto box = NumbersOf(json, Get(PageDictionary(json, p), "/MediaBox"));
        EXPECT_NEAR(box[2] / kPointsPerMm, 210, 0.01);
        EXPECT_NEAR(box[3] / kPointsPerMm, 297, 0.01);
    }
    // At 254 dpi a millimetre is 10 pixels.
    const auto ink = PageInk(dir / "in.pdf", 3, 254);
    // In millimetres the drawn page starts (210 - 105) / 2 = 52.5 from the left and (297 - 74.25)
    // / 2 = 111.375 from the top, and ends at 157.5 and 185.625; times 10 gives the pixels.
    EXPECT_NEAR(ink.left, 525, 2);
    EXPECT_NEAR(ink.right, 1575, 2);
    EXPECT_NEAR(ink.top, 1114, 2);
    EXPECT_NEAR(ink.bottom, 1856, 2);
    // The third page still holds the third text, so inserting and capturing kept the order.
    EXPECT_NE(PdfText(dir / "in.pdf", 3, 3).find("Page 3"), std::string::npos);
}

TEST(QPPageGeometryTest, ZeroTargetSizeIsRefusedBeforeAnyDivision) {
    TempDir dir;
    WritePagesPdf(dir / "in.pdf", 1);
    Loaded run(dir / "in.pdf");
    // The zero width fails the area check before a page is selected, with the site of
    // SetPageDimensions, 0x0D.
    const auto record = QPResizePages(run.q, dir / "in.pdf", {0, 297, 1, 50}, run.context);
    EXPECT_EQ(record.code, TRN::kCannotResizePages);
    EXPECT_EQ(record.EEC, 0x146D0Du);
}

TEST(QPPageGeometryTest, StitchPutsTwoPagesOnASheet) {
    struct Case {
        int pages;
        int sheets;
    };
    // One page has no partner and is left alone, four pair up exactly, five leave one over for a
    // third sheet.
    for (const Case c : {Case{1, 1}, Case{4, 2}, Case{5, 3}}) {
        SCOPED_TRACE(c.pages);
        TempDir dir;
        WritePagesPdf(dir / "in.pdf", c.pages, 595.276, 841.89);
        Loaded run(dir / "in.pdf");
        ASSERT_EQ(QPStitchPages(run.q, dir / "out.pdf", {210, 297, 1, 100}, run.context).code, 0);
        EXPECT_EQ(run.q.PageCount(), c.sheets);
        // Stitching draws from the top left; later steps on the same connection must find the
        // origin at the bottom left again.
        EXPECT_EQ(run.q.CoordinateOrigin(), Platform::PdfEdit::Origin::BottomLeft);
        if (c.pages == 1) {
            EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
            continue;
        }
        EXPECT_TRUE(QpdfCheckPasses(dir / "out.pdf"));
        const auto first = PdfText(dir / "out.pdf", 1, 1);
        EXPECT_NE(first.find("Page 1"), std::string::npos);
        EXPECT_NE(first.find("Page 2"), std::string::npos);
        const auto last = PageInk(dir / "out.pdf", c.sheets, 254);
        // The second sheet of four holds two pages; the third of five only its left half.
        EXPECT_NEAR(last.right, c.pages == 5 ? 1050 : 2100, 2);
        // Half of 297 mm is 148.5 mm, or 1485 pixels: the pair fills only the upper half of the
        // sheet.
        EXPECT_NEAR(last.bottom, 1485, 2);
    }
}

TEST(QPPageGeometryTest, SplitWritesAFilePerPage) {
    TempDir dir;
    WritePagesPdf(dir / "in.pdf", 3);
    Loaded run(dir / "in.pdf");
    std::vector<std::filesystem::path> files;
    ASSERT_EQ(QPSplitPages(run.q, dir / "Report.pdf", files, run.context).code, 0);
    ASSERT_EQ(files.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        const auto name = dir / ("Report_page" + std::to_string(page) + ".pdf");
        EXPECT_EQ(files[static_cast<std::size_t>(page - 1)], name);
        EXPECT_TRUE(QpdfCheckPasses(name));
        EXPECT_NE(PdfText(name, 1, 1).find("Page " + std::to_string(page)), std::string::npos);
    }
    // The target only lends its folder, base name and extension; no file is written under the name
    // itself.
    EXPECT_FALSE(std::filesystem::exists(dir / "Report.pdf"));
    // The step removes the source document too, so the connection ends with nothing selected.
    EXPECT_EQ(run.q.SelectedDocument(), 0);
}

TEST(QPPageGeometryTest, SplitOverATakenNameRemovesWhatItWrote) {
    TempDir dir;
    WritePagesPdf(dir / "in.pdf", 3);
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the step runs.
    std::ofstream(dir / "Report_page2.pdf") << "the user's file";
    Loaded run(dir / "in.pdf");
    std::vector<std::string> errors;
    run.context.log = [&](PostProcessLogLevel level, const std::string& text, const CError&) {
        if (level == PostProcessLogLevel::Error) {
            errors.push_back(text);
        }
    };
    std::vector<std::filesystem::path> files;
    // Page 1 is written, page 2 is refused and page 3 is not reached, so page 1 is the one file to
    // delete.
    const auto record = QPSplitPages(run.q, dir / "Report.pdf", files, run.context);
    EXPECT_EQ(record.code, TRN::kCannotSaveFile);
    EXPECT_EQ(record.EEC, 0x14770Eu);
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "Report_page1.pdf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Report_page3.pdf"));
    std::ifstream kept(dir / "Report_page2.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's file");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "CZAROdadazo::QPSplitPages: output files exists: " +
                             (dir / "Report_page2.pdf").string());
}

TEST(QPPageGeometryTest, AbortStopsWithCodeFour) {
    TempDir dir;
    WritePagesPdf(dir / "in.pdf", 2);
    Loaded run(dir / "in.pdf");
    // Asks for the abort at the first check, which comes before page 1 is changed.
    run.context.abortRequested = [] { return true; };
    const auto record = QPResizePages(run.q, dir / "out.pdf", {210, 297, 1, 50}, run.context);
    EXPECT_EQ(record.code, TRN::kAbortedByCaller);
    // An abort is not a failed call, so the record carries no location.
    EXPECT_EQ(record.EEC, 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
}

} // namespace
} // namespace Vantrel::KRD
