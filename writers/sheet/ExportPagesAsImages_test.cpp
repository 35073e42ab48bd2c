/*
 * Exports small PDFs built in a temporary folder and has the pictures read back by other programs,
 * so that the encoders are not checked against themselves. Most tests go through ExportRun, which
 * writes the PDF, opens it and runs exports into the same folder; files of an earlier export
 * therefore still exist in a later one, which then needs an answer to the replace question. The
 * cases cover formats and colour modes, multi-page files, scaling, skipped pages, existing files,
 * failed writes and the gallery.
 */
#include "writers/sheet/ExportPagesAsImages.h"

#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/PdftoppmPage.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "writers/sheet/testing/HtmlReaders.h"
#include "writers/sheet/testing/HtmlTestDocuments.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace Vantrel::QST {
namespace {

// What Pillow reads of a file: "FORMAT WxH MODE FRAMES DURATION"; empty when it cannot.
std::string PillowSummary(const std::filesystem::path& file) {
    // A failed run gives an empty string, which matches no expected summary, so an unreadable
    // picture fails the comparison.
    const Testing::ProgramRun run =
        Testing::RunProgram({"python3", QST_IMAGE_SUMMARY_SCRIPT, file.string()});
    return run.exitCode == 0 ? run.out : std::string();
}

// ImageMagick's "FORMAT W H TYPE" per frame (the type as it finds the pixels: Bilevel for
// black and white).
std::string IdentifySummary(const std::filesystem::path& file) {
    // The doubled backslash hands identify a backslash and an n, which it turns into a line end
    // after each frame.
    const Testing::ProgramRun run =
        Testing::RunProgram({"identify", "-format", "%m %w %h %[type]\\n", file.string()});
    return run.exitCode == 0 ? run.out : std::string();
}

// The folder is declared before the source, so it is destroyed after it and the PDF stays in place
// while the source is open.
struct ExportRun {
    Testing::TempDir dir;
    std::unique_ptr<C_PDF_ConversionSource> source;

    explicit ExportRun(const Testing::PdfBuilder& pdf) {
        pdf.WriteTo(dir / "report.pdf");
        source = std::make_unique<C_PDF_ConversionSource>(dir / "report.pdf");
    }
    // Takes the settings by value, so the folder set here does not reach the caller's copy.
    // Without an ask function the request has nobody to ask and stops at the first existing file.
    S_ImageExportResult
    Export(S_ImageExportSettings settings,
           std::vector<std::int32_t> pages = {},
           std::function<ReplaceAnswer(const std::filesystem::path&)> ask = {}) {
        S_ImageExportRequest request;
        settings.folder = dir.Path();
        request.settings = settings;
        request.title = "report";
        request.pages = std::move(pages);
        request.askReplace = std::move(ask);
        return ExportPagesAsImages(*source, request);
    }
};

// Two pages, 400 x 300 and 300 x 400 points, the report document's first two.
Testing::PdfBuilder TwoPages() {
    // A red rectangle and black text, so that the page has colour to lose in black and white. The
    // second page has a blue square and a slanted line.
    const std::string first = "1 0 0 rg 20 220 60 40 re f 0 g " +
                              Testing::LinesContent({{"F1", 16, 100, 250, "Quarterly report"}});
    return Testing::PagesDocument(
        {{400, 300, first}, {300, 400, "0 0 1 rg 10 10 100 100 re f 0 g 150 200 m 290 390 l S"}});
}

// One row of the format test. The summary is kept without the line end that the script prints,
// which the test adds.
struct FormatCase {
    const char* name;
    ImageOutputType type;
    bool blackAndWhite;
    const char* pillowPage1;  // Pillow's summary of report_1
    const char* identifyType; // empty: not checked (colour pages count as palette or truecolour)
};

// In Pillow's modes, P is a palette, 1 is one bit per pixel and L is 8-bit grey. Black and white
// gives mode 1 except in JPEG, which has no such form and gives L.
const FormatCase kFormatCases[] = {
    {"Png", ImageOutputType::Png, false, "PNG 400x300 RGB 1 0", ""},
    {"Jpeg", ImageOutputType::Jpeg, false, "JPEG 400x300 RGB 1 0", ""},
    {"Bmp", ImageOutputType::Bmp, false, "BMP 400x300 RGB 1 0", ""},
    {"Gif", ImageOutputType::Gif, false, "GIF 400x300 P 1 0", ""},
    {"Tiff", ImageOutputType::Tiff, false, "TIFF 400x300 RGB 1 0", ""},
    {"PngMono", ImageOutputType::Png, true, "PNG 400x300 1 1 0", "Bilevel"},
    {"JpegMonoIsGrey", ImageOutputType::Jpeg, true, "JPEG 400x300 L 1 0", "Grayscale"},
    {"TiffMono", ImageOutputType::Tiff, true, "TIFF 400x300 1 1 0", "Bilevel"},
    {"BmpMono", ImageOutputType::Bmp, true, "BMP 400x300 1 1 0", "Bilevel"},
};

TEST(ExportPagesAsImagesTest, EveryFormatAndModeReadsBackInPillowAndIdentify) {
    for (const auto& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so no file exists yet and the missing ask function does
        // not matter.
        ExportRun run(TwoPages());
        S_ImageExportSettings settings;
        settings.type = c.type;
        settings.blackAndWhite = c.blackAndWhite;
        const S_ImageExportResult result = run.Export(settings);
        ASSERT_TRUE(result.message.empty()) << result.message;
        EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
        const std::string extension(ImageOutputExtension(c.type));
        // Stops the test here if a file is missing, since the lines below index both entries.
        ASSERT_EQ(result.written.size(), 2U);
        EXPECT_EQ(result.written[0], run.dir / ("report_1." + extension));
        EXPECT_EQ(PillowSummary(result.written[0]), std::string(c.pillowPage1) + "\n");
        // 100 % is one pixel per point; the second page is upright.
        EXPECT_NE(PillowSummary(result.written[1]).find(" 300x400 "), std::string::npos);
        const std::string identified = IdentifySummary(result.written[0]);
        // With an empty type this checks only the size, as the text searched for then ends after
        // the height.
        EXPECT_NE(identified.find(" 400 300 " + std::string(c.identifyType)), std::string::npos)
            << identified;
    }
}

// The report document has three pages of 400 x 300, 300 x 400 and 200 x 100 points, so the frames
// differ in size and their order can be told from it.
TEST(ExportPagesAsImagesTest, MultipageGifAndTiffHoldEveryPageInOneFile) {
    ExportRun run(Testing::ReportDocument());
    S_ImageExportSettings settings;
    settings.type = ImageOutputType::Gif;
    settings.multipage = true;
    settings.gifSecondsPerPage = 2;
    S_ImageExportResult result = run.Export(settings);
    ASSERT_TRUE(result.message.empty()) << result.message;
    // The one file is numbered after the last page.
    ASSERT_EQ(result.written, (std::vector{run.dir / "report_4.gif"}));
    // The animation's screen holds its largest frame.
    EXPECT_EQ(PillowSummary(result.written[0]), "GIF 400x400 P 3 2000\n");
    // The same two seconds appear as 2000 milliseconds in Pillow and as 200 hundredths here. Each
    // frame keeps its own page's size inside the 400 x 400 screen.
    const Testing::ProgramRun delays =
        Testing::RunProgram({"identify", "-format", "%T %w %h\\n", result.written[0].string()});
    EXPECT_EQ(delays.out, "200 400 300\n200 300 400\n200 200 100\n");

    settings.type = ImageOutputType::Tiff;
    settings.blackAndWhite = true;
    // Only two of the three pages are asked for, yet the file is still numbered 4, because the
    // number follows the document's page count. The new extension means that no existing file is
    // in the way.
    result = run.Export(settings, {1, 3});
    ASSERT_EQ(result.written, (std::vector{run.dir / "report_4.tif"}));
    EXPECT_EQ(PillowSummary(result.written[0]), "TIFF 400x300 1 2 0\n");
    EXPECT_EQ(IdentifySummary(result.written[0]), "TIFF 400 300 Bilevel\nTIFF 200 100 Bilevel\n");
}

TEST(ExportPagesAsImagesTest, PngPagesMatchPdftoppmAtTheSameResolution) {
    ExportRun run(TwoPages());
    // Both rounds write report_2.png, so the second one needs the Yes given below.
    for (const int dpi : {72, 150}) {
        SCOPED_TRACE(dpi);
        const auto peer = Testing::PdftoppmPage(run.dir / "report.pdf", 2, dpi);
        if (!peer) {
            GTEST_SKIP() << "pdftoppm is not available";
        }
        S_ImageExportSettings settings;
        // Turns the resolution into a percentage of 72 dpi: 150 gives about 208.33 %, which
        // PageDpi turns back into 150. The page of 300 x 400 points then measures 625 x 834
        // pixels, as 833.33 is rounded up.
        settings.percent = dpi * 100.0 / 72.0;
        const S_ImageExportResult result =
            run.Export(settings, {2}, [](const auto&) { return ReplaceAnswer::Yes; });
        ASSERT_EQ(result.written.size(), 1U);
        const auto ours = Testing::ReadPng(result.written[0]);
        ASSERT_TRUE(ours);
        const auto compared = Testing::CompareImages(*ours, *peer);
        EXPECT_TRUE(compared.comparable) << compared.error;
        // Two renderers need not agree on every pixel, so a share of up to one hundredth may
        // differ.
        EXPECT_LE(compared.differingShare, 0.01);
    }
}

TEST(ExportPagesAsImagesTest, SizesScaleTheImageAndAPageTooLargeIsSkipped) {
    ExportRun run(TwoPages());
    S_ImageExportSettings settings;
    settings.scaleByPercent = false;
    settings.sizeByWidth = true;
    // 800 pixels over 400 points doubles the page, so its height of 300 becomes 600.
    settings.widthPx = 800;
    S_ImageExportResult result = run.Export(settings, {1});
    ASSERT_EQ(result.written.size(), 1U);
    EXPECT_EQ(PillowSummary(result.written[0]), "PNG 800x600 RGB 1 0\n");
    settings.sizeByWidth = false;
    // 100 pixels over 400 points is a quarter, so the width of 300 becomes 75.
    settings.heightPx = 100;
    result = run.Export(settings, {2}, [](const auto&) { return ReplaceAnswer::Yes; });
    EXPECT_EQ(PillowSummary(result.written.at(0)), "PNG 75x100 RGB 1 0\n");
    // A page past 20,000 pixels a side is skipped with its message, and nothing is saved.
    settings.sizeByWidth = true;
    // 30000 over 400 is a scale of 75, which makes the page 30000 x 22500 pixels, past the limit
    // on both sides.
    settings.widthPx = 30000;
    result = run.Export(settings, {1}, [](const auto&) { return ReplaceAnswer::Yes; });
    EXPECT_TRUE(result.written.empty());
    // The first skip gives two warnings, the general memory text and the line that names the page.
    ASSERT_EQ(result.warnings.size(), 2U);
    EXPECT_NE(result.warnings[0].find("not enough memory"), std::string::npos);
    EXPECT_NE(result.warnings[1].find("page 1 skipped"), std::string::npos);
    // The picture from the first export is still there although the answer would have been Yes:
    // the page is skipped before any file is touched.
    EXPECT_EQ(PillowSummary(run.dir / "report_1.png"), "PNG 800x600 RGB 1 0\n");
}

// The file is written in a block of its own, so the stream is closed and its text is on disk
// before the export looks for it.
TEST(ExportPagesAsImagesTest, ExistingFilesAreReplacedOnlyOnYes) {
    ExportRun run(TwoPages());
    { std::ofstream(run.dir / "report_1.png") << "mine"; }
    S_ImageExportSettings settings;
    // Nobody to ask: the export stops at the existing file.
    S_ImageExportResult result = run.Export(settings);
    // Page 1 meets the existing file and stops the run, so page 2 is never reached, and the
    // message names the file in the way.
    EXPECT_TRUE(result.stopped);
    EXPECT_NE(result.message.find("report_1.png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(run.dir / "report_2.png"));
    // No keeps the file and goes on.
    result = run.Export(settings, {}, [](const auto&) { return ReplaceAnswer::No; });
    EXPECT_FALSE(result.stopped);
    // The kept page is missing from the list, which holds only what this run wrote.
    EXPECT_EQ(result.written, (std::vector{run.dir / "report_2.png"}));
    std::ifstream mine(run.dir / "report_1.png");
    std::string kept;
    mine >> kept;
    EXPECT_EQ(kept, "mine");
}

// A page that cannot be saved (the disk full: files cannot grow past a few bytes here) fails
// the export, in every kind of output, rather than leave it done with the page missing.
TEST(ExportPagesAsImagesDeathTest, APageThatCannotBeSavedFailsTheExport) {
    // PNG ignores multipage, so both of its rounds save page by page, while GIF goes through
    // single files once and through the sequence writer once.
    for (const ImageOutputType type : {ImageOutputType::Png, ImageOutputType::Gif}) {
        for (const bool multipage : {false, true}) {
            // Made before the size limit is set, so the PDF itself can be written in full.
            ExportRun run(TwoPages());
            S_ImageExportSettings settings;
            settings.type = type;
            // The export runs in a child process, so the limit of 64 bytes does not touch the
            // other tests. Ignoring SIGXFSZ makes a write past the limit return an error instead
            // of killing the process. Exit code 7 means that the export stopped with a message,
            // and 1 that it did not.
            settings.multipage = multipage;
            EXPECT_EXIT(
                {
                    const rlimit limit{64, 64};
                    std::signal(SIGXFSZ, SIG_IGN);
                    setrlimit(RLIMIT_FSIZE, &limit);
                    const S_ImageExportResult result = run.Export(settings);
                    std::_Exit(result.stopped && !result.message.empty() ? 7 : 1);
                },
                testing::ExitedWithCode(7), "");
        }
    }
}

TEST(ExportPagesAsImagesTest, GalleryEscapesItsTitleAndLinksThePagesWritten) {
    Testing::TempDir dir;
    TwoPages().WriteTo(dir / "source.pdf");
    C_PDF_ConversionSource source(dir / "source.pdf");
    S_ImageExportRequest request;
    request.settings.folder = dir.Path();
    request.settings.type = ImageOutputType::Jpeg;
    request.settings.gallery = true;
    // Holds the characters that HTML treats specially and a space, all of which are allowed in a
    // file name on Linux.
    request.title = "a<b>\"c' d&e";
    const S_ImageExportResult result = ExportPagesAsImages(source, request);
    // Two pictures and the gallery, which comes last because it is written after the pages.
    ASSERT_EQ(result.written.size(), 3U);
    const std::filesystem::path gallery = dir / "a<b>\"c' d&e.htm";
    EXPECT_EQ(result.written[2], gallery);
    const auto summary = Testing::ReadHtmlSummary(gallery);
    ASSERT_TRUE(summary);
    // A title taken as markup could show up as a script or a handler, so both lists must be empty.
    EXPECT_TRUE(summary->scripts.empty());
    EXPECT_TRUE(summary->handlers.empty());
    EXPECT_EQ(summary->charsets, (std::vector<std::string>{"UTF-8"}));
    // In links the title is percent-encoded, so a space is %20 and an ampersand %26, while the
    // underscore, the number and the extension stay readable.
    EXPECT_EQ(summary->hrefs, (std::vector<std::string>{"a%3Cb%3E%22c%27%20d%26e_1.jpg",
                                                        "a%3Cb%3E%22c%27%20d%26e_2.jpg"}));
    EXPECT_EQ(summary->words, (std::vector<std::string>{"Page", "1", "Page", "2"}));
    std::ifstream in(gallery);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Looks at the file's own text for the other form: in the title element the same characters
    // appear as entities, such as &lt; for the less-than sign.
    EXPECT_NE(text.find("<title>a&lt;b&gt;&quot;c&#39; d&amp;e</title>"), std::string::npos);
}

} // namespace
} // namespace Vantrel::QST
