/*
 * Checks the reader from end to end on a scan made for the purpose. The suite prints three known
 * lines, rasterises them and wraps the picture in a PDF without text; each test then opens that
 * PDF, draws page 1 to fill its content, selects it and runs OcrPage. One test compares all words
 * and baselines with the printed ones, the other checks that a selection rectangle keeps the
 * neighbouring lines out.
 */
#include "sources/ocr/C_OcrPageReader.h"

#include "convert/model/C_FixedPosSize_SelectionManager.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/SelectWholePage.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "tests/fixtures/ScanImages.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

// Characters outside ASCII become "?", so a misread letter shows up as a wrong word rather than
// vanishing.
std::string Narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

// A scanned page: three printed lines, 300 dpi grey, the only thing on a PDF page.
class COcrPageReaderTest : public testing::Test {
  protected:
    // Runs once for the suite, as both tests only read scan.pdf. A failed ASSERT returns from here
    // at once, so the PDF is then not written and the tests cannot pass.
    static void SetUpTestSuite() {
        folder = std::make_unique<Testing::TempDir>();
        // Sides of whole points that are whole pixels at 300 dpi (multiples of 6 points), so the
        // page is drawn pixel for pixel.
        Testing::WritePrintedPage(*folder / "page.ps", 360, 162, kPrinted);
        ASSERT_TRUE(
            Testing::RunGhostscript(*folder / "page.ps", "pgmraw", 300, *folder / "page.pgm"));
        const auto grey = Testing::ReadPgm(*folder / "page.pgm");
        ASSERT_TRUE(grey);
        Testing::WriteScannedPdf(*grey, 300, *folder / "scan.pdf");
    }
    // The folder is static, so without this reset it would last until the program ends.
    static void TearDownTestSuite() { folder.reset(); }

    // The items of a page in their order, each with its text and baseline.
    struct Line {
        std::string text;
        float baseline;
    };
    static std::vector<Line> Items(const S_FixedPosSize_PageContent& content) {
        std::vector<Line> lines;
        for (const S_FixedPosSize_TextItem* item = content.items; item != nullptr;
             item = item->next) {
            // Empty items and pictures are passed over; each text item left must be selected, or
            // the expectation fails without ending the walk.
            if (item->empty == 0 && item->isGraphic == 0) {
                EXPECT_EQ(item->selected, 1);
                lines.push_back({Narrow(item->Text()), item->baseline});
            }
        }
        return lines;
    }

    static std::vector<std::string> WordsOfLines(const std::vector<Line>& lines) {
        std::vector<std::string> words;
        for (const Line& line : lines) {
            const auto more = Testing::WordsOf(line.text);
            words.insert(words.end(), more.begin(), more.end());
        }
        return words;
    }

    // The third value is the baseline measured from the bottom of the page, in points, which is
    // why the test subtracts it from the page height of 162.
    static inline const std::vector<Testing::PrintedLine> kPrinted = {
        {"Harvest reports arrive every Monday morning.", 30, 120, 14},
        {"The orchard produced seven thousand apples.", 30, 90, 14},
        {"Quiet rain kept the valley green all summer.", 30, 60, 14},
    };
    static inline std::unique_ptr<Testing::TempDir> folder;
};

TEST_F(COcrPageReaderTest, AScannedPdfPageBecomesItsSentencesInLineOrder) {
    C_PDF_ConversionSource source(*folder / "scan.pdf");
    source.Document().options.OCR_mode = 1;
    // The content must be filled by a drawing first: the reader renders the page through the draw
    // object recorded there.
    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(1);
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->pageKind, 2);
    // The source found a document of pictures without text: read with the default mode.
    ASSERT_EQ(source.Document().imageDocument, 1);
    SelectWholePage(*content);
    content->wholePage = 1;
    C_OcrPageReader reader;
    ASSERT_EQ(reader.OcrPage(&source.Document(), *content, source.Document().GetPage(1, 0)), 1);

    const std::vector<Line> lines = Items(*content);
    std::vector<std::string> expected;
    for (const auto& printed : kPrinted) {
        const auto words = Testing::WordsOf(printed.text);
        expected.insert(expected.end(), words.begin(), words.end());
    }
    // Twenty words are printed, so losing even one would give 19 / 20 = 0.95 and fail.
    EXPECT_GE(Testing::WordRecall(expected, WordsOfLines(lines)), 0.98);
    // Lines in order: baselines (points from the top) grow, 30 points apart.
    std::vector<float> baselines;
    for (const Line& line : lines) {
        // One printed line may arrive as several items. A baseline more than 5 points below the
        // last one starts a new line; within 5 points it belongs to the same line, and further up
        // means the order is wrong.
        if (baselines.empty() || line.baseline > baselines.back() + 5) {
            baselines.push_back(line.baseline);
        }
        EXPECT_GE(line.baseline, baselines.back() - 5) << line.text;
    }
    ASSERT_EQ(baselines.size(), kPrinted.size());
    for (std::size_t k = 0; k < kPrinted.size(); ++k) {
        // The expected baselines are 162 - 120 = 42, 162 - 90 = 72 and 162 - 60 = 102 points from
        // the top.
        EXPECT_NEAR(baselines[k], 162 - kPrinted[k].yPt, 2.0);
    }

    // Once more with OCR switched off: nothing is read.
    source.Document().options.OCR_mode = 3;
    EXPECT_EQ(reader.OcrPage(&source.Document(), *content, source.Document().GetPage(1, 0)), 0);
}

TEST_F(COcrPageReaderTest, ARectangleLimitsTheReadingToIt) {
    C_PDF_ConversionSource source(*folder / "scan.pdf");
    source.Document().options.OCR_mode = 2;
    C_FixedPosSize_SelectionManager selection(&source.Document(), nullptr);
    // The reader takes its rectangles from the draw object's selection, so the manager has to be
    // set there before OcrPage runs.
    source.Draw().selection = &selection;
    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(1);
    ASSERT_NE(content, nullptr);
    SelectWholePage(*content);
    // This lets the page pass the reader's test for something selected; the limit on what is read
    // comes from the region alone.
    content->wholePage = 1;
    // The middle line: baseline 72 points from the top, 14-point type.
    S_FixedPosSize_SelectionRegion region;
    region.mode = S_FixedPosSize_SelectionRegion::kRectangleMode;
    region.pageNumber = 1;
    region.left = 20;
    region.right = 340;
    // The band from 57 to 78 points holds the baseline at 72 and the letters above it, while the
    // neighbouring baselines at 42 and 102 lie outside.
    region.lower = 57;
    region.upper = 78;
    region.factor = 1.0;
    ASSERT_TRUE(selection.AppendRegion(region));
    C_OcrPageReader reader;
    ASSERT_EQ(reader.OcrPage(&source.Document(), *content, source.Document().GetPage(1, 0)), 1);
    const auto read = WordsOfLines(Items(*content));
    const auto expected = Testing::WordsOf(kPrinted[1].text);
    EXPECT_GE(Testing::WordRecall(expected, read), 0.98);
    // The recall above shows that the middle line was read; the equal count shows that no words of
    // the other two lines came along.
    EXPECT_EQ(read.size(), expected.size()) << Testing::WordRecall(read, expected);
}

} // namespace

} // namespace Vantrel::QST
