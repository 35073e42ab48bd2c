/*
 * Tests image files as conversion sources, from opening to OCR. The suite first makes its images
 * with ImageMagick in one temporary folder that all tests share, and some tests add files under
 * names of their own. Page sizes and pixels are then compared with ImageMagick's reading, and the
 * grey image for OCR with a painted page and with the decoded frame. The other tests cover page
 * bounds, repeated drawing, refused files and the text that OCR finds on a scanned page.
 */
#include "sources/image/C_BitmapOCR_ConversionSource.h"

#include "convert/model/DeviceContext.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/SelectWholePage.h"
#include "platform/image/ImageFile.h"
#include "sources/image/C_BitmapOCR_Standard_Page.h"
#include "sources/ocr/C_OcrPageReader.h"
#include "sources/ocr/OcrBitmapSize.h"
#include "sources/ocr/OcrPageImage.h"
#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/ScanImages.h"
#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

// Sides in multiples of 25 pixels are whole points at 300 dpi, so a page drawn at 300 dpi is
// its image pixel for pixel.
class CBitmapOCRConversionSourceTest : public testing::Test {
  protected:
    // Runs once before the first test, so a test must not change these files: later tests read
    // them again. The cut PNG is made from a copy for that reason.
    static void SetUpTestSuite() {
        folder = std::make_unique<Testing::TempDir>();
        // Three frames of three sizes; the capitals of the name change nothing.
        Make({"convert", "-size", "50x75", "gradient:red-blue", "-size", "75x50",
              "pattern:checkerboard", "-size", "100x25", "gradient:yellow-green", "SCAN.TIF"});
        Make({"convert", "-size", "100x50", "gradient:white-black", "-quality", "95", "photo.JPG"});
        // The classic 24-bit BMP that scanners and Paint write.
        Make({"convert", "-size", "75x25", "pattern:checkerboard", "-type", "TrueColor",
              "picture.bmp"},
             "BMP3:");
        Make({"convert", "-size", "1x1", "xc:white", "dot.png"});
        // Fax pages: one of whole points, one a pixel wider and narrower than whole points.
        Make({"convert", "-size", "100x50", "pattern:checkerboard", "-monochrome", "-compress",
              "Group4", "fax.tif"});
        Make({"convert", "-size", "101x49", "pattern:checkerboard", "-monochrome", "-compress",
              "Group4", "odd.tif"});
        Make({"convert", "-seed", "1", "-size", "200x200", "plasma:", "noise.png"});
        // The name says TIFF and the content is plain text, so the file is refused only if the
        // opener looks at the content.
        std::ofstream(*folder / "notes.tif") << "these are words, not a picture";
    }
    static void TearDownTestSuite() { folder.reset(); }

    // The last argument must be the output name. It is replaced by its full path behind the coder,
    // so "picture.bmp" with "BMP3:" becomes "BMP3:" followed by the path in the folder. A failed
    // assertion leaves only this function, and the suite's setup goes on with the next file.
    static void Make(std::vector<std::string> args, const std::string& coder = "") {
        args.back() = coder + (*folder / args.back()).string();
        const auto run = Testing::RunProgram(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }

    // Static because the suite's setup runs before a test object exists.
    static inline std::unique_ptr<Testing::TempDir> folder;
};

TEST_F(CBitmapOCRConversionSourceTest, ImagesOpenWithTheirPagesSizesAndPixels) {
    struct Frame {
        std::int32_t widthPx;
        std::int32_t heightPx;
    };
    struct Case {
        const char* file;
        std::vector<Frame> frames;
        int tolerance; // JPEG decoders may round a shade differently
    };
    // The tolerances are the largest differences allowed per case; the BMP has 0, as its 8-bit
    // samples need no rounding.
    const Case cases[] = {
        // ImageMagick keeps 16-bit gradients, which the two readers round a shade apart.
        {"SCAN.TIF", {{50, 75}, {75, 50}, {100, 25}}, 1},
        {"photo.JPG", {{100, 50}}, 2},
        {"picture.bmp", {{75, 25}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        C_BitmapOCR_ConversionSource source(*folder / c.file);
        ASSERT_EQ(source.PageCount(), static_cast<std::int32_t>(c.frames.size()));
        EXPECT_EQ(source.Document().imageDocument, 1);
        // ImageMagick numbers frames from 0 and the source numbers pages from 1, so k selects the
        // frame and k + 1 the page.
        for (std::size_t k = 0; k < c.frames.size(); ++k) {
            const auto number = static_cast<std::int32_t>(k + 1);
            SCOPED_TRACE(number);
            const auto* page = source.Document().GetPage(number, 0);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->pageNumber, number);
            // The division is exact for these sizes: 50 pixels give 12 points, 75 give 18 and 25
            // give 6.
            EXPECT_EQ(page->width, c.frames[k].widthPx * 72 / 300);
            EXPECT_EQ(page->height, c.frames[k].heightPx * 72 / 300);
            const auto drawn = source.RenderPage(number, 300);
            // Both sides are asserted before the pixels are compared: 12 points at 300 dpi must
            // give back 50 pixels, with none lost on the way through points.
            ASSERT_EQ(drawn->Width(), c.frames[k].widthPx);
            ASSERT_EQ(drawn->Height(), c.frames[k].heightPx);
            const std::string name = "page" + std::to_string(number) + ".png";
            // Our page is written as a PNG and read back, so both images pass through the same
            // reader before the comparison.
            ASSERT_EQ(drawn->WritePng(*folder / ("ours-" + name)), Platform::Gfx::Status::Ok);
            // ImageMagick's own reading of the frame.
            const auto frame = (*folder / c.file).string() + "[" + std::to_string(k) + "]";
            ASSERT_EQ(Testing::RunProgram({"convert", frame, (*folder / ("peer-" + name)).string()})
                          .exitCode,
                      0);
            const auto ours = Testing::ReadPng(*folder / ("ours-" + name));
            const auto peer = Testing::ReadPng(*folder / ("peer-" + name));
            ASSERT_TRUE(ours && peer);
            const auto compared = Testing::ComparePageWithBudget(
                *ours, *peer, 0.0, {.tolerance = c.tolerance, .edgeRadius = 0});
            EXPECT_TRUE(compared.Met())
                << compared.Describe() << ", largest difference " << compared.ours.maxDifference;
        }
    }
}

TEST_F(CBitmapOCRConversionSourceTest, PagesArePictureOnlyOneObjectAtATimeAndBounded) {
    C_BitmapOCR_ConversionSource source(*folder / "SCAN.TIF");
    C_BitmapOCR_Document& document = source.Document();
    // The extension keeps the capitals of the file's name.
    EXPECT_EQ(document.extension, "TIF");
    // The file has three frames, so 0 and 4 are the nearest numbers outside its pages.
    EXPECT_EQ(document.GetPage(0, 0), nullptr);
    EXPECT_EQ(document.GetPage(4, 0), nullptr);
    EXPECT_EQ(source.DrawPageForConversion(4), nullptr);
    EXPECT_THROW(static_cast<void>(source.RenderPage(4, 72)), std::runtime_error);
    // The third page is checked before another page is requested, so nothing here relies on its
    // pointer staying valid after the next GetPage.
    const auto* third = document.GetPage(3, 0);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->pageNumber, 3);
    EXPECT_EQ(document.GetPage(2, 0)->pageNumber, 2);

    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(2);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->filled, 1);
    EXPECT_EQ(content->pageKind, 2);
    EXPECT_EQ(content->draw, &source.Draw());
    ASSERT_NE(content->items, nullptr);
    EXPECT_EQ(content->items->isGraphic, 1);
    EXPECT_EQ(content->items->selected, 1);
    // The second frame is 75 pixels wide, and a pixel at 300 dpi is 72 / 300 = 0.24 points, so the
    // picture must be 18 points wide.
    EXPECT_NEAR(content->items->right - content->items->left, 75 * 0.24, 0.01);
    // Drawn again, the content stays as it was.
    EXPECT_EQ(source.DrawPageForConversion(2), content);
    // Still one item, so the second drawing did not append the picture again.
    EXPECT_EQ(content->ItemCount(), 1U);
}

TEST_F(CBitmapOCRConversionSourceTest, AStandardPageResamplesOnlyForANewSize) {
    C_BitmapOCR_ConversionSource source(*folder / "picture.bmp");
    // The cast also checks the page's class: another kind of page would give null and end the test
    // here.
    auto* page = dynamic_cast<C_BitmapOCR_Standard_Page*>(source.Document().GetPage(1, 0));
    ASSERT_NE(page, nullptr);
    auto pixels = Platform::Gfx::DeviceContext::CreatePixels(200, 100);
    ASSERT_TRUE(pixels);
    DeviceContext dc(std::move(*pixels));
    page->DrawToDC(dc, 50, 150, 1.0);
    // The same call twice, on purpose: the second must reuse the resampled picture, so the count
    // stays at 1. The change of the last argument to 1.5 below then has to raise it to 2.
    page->DrawToDC(dc, 50, 150, 1.0);
    EXPECT_EQ(page->ResampleCount(), 1);
    page->DrawToDC(dc, 50, 150, 1.5);
    EXPECT_EQ(page->ResampleCount(), 2);
}

TEST_F(CBitmapOCRConversionSourceTest, FilesThatAreNoImageOrNoSizeAreRefused) {
    // A plain try block is used because the message is checked as well. ADD_FAILURE is reached
    // only when the constructor throws nothing.
    try {
        C_BitmapOCR_ConversionSource source(*folder / "notes.tif");
        ADD_FAILURE() << "a text file opened as an image";
    } catch (const std::runtime_error& e) {
        // The colon and space follow the path in the constructor's message, so the match shows
        // that the failing file is named and a reason is introduced.
        EXPECT_NE(std::string(e.what()).find("notes.tif: "), std::string::npos) << e.what();
    }
    // A cut file fails when it is opened or, at the latest, when its page is drawn.
    const auto whole = std::filesystem::file_size(*folder / "noise.png");
    std::filesystem::copy_file(*folder / "noise.png", *folder / "cut.png");
    // The first third still holds the PNG signature and header, while the rest of the pixel data
    // is gone.
    std::filesystem::resize_file(*folder / "cut.png", whole / 3);
    EXPECT_THROW(
        {
            C_BitmapOCR_ConversionSource cut(*folder / "cut.png");
            static_cast<void>(cut.RenderPage(1, 300));
        },
        std::runtime_error);
    // One pixel is a page of 0 x 0 points: it converts as a picture, is never drawn.
    C_BitmapOCR_ConversionSource dot(*folder / "dot.png");
    // One pixel is 0.24 points, which becomes 0. Conversion works because its capture context is
    // at least 1 by 1; rendering throws because the page has no size.
    EXPECT_EQ(dot.Document().GetPage(1, 0)->width, 0);
    ASSERT_NE(dot.DrawPageForConversion(1), nullptr);
    EXPECT_THROW(static_cast<void>(dot.RenderPage(1, 300)), std::runtime_error);
}

// The painting way alone: the page drawn on colour pixels that OCR turns grey.
class PaintedOnly final : public C_Minimal_4_Conversion_Draw {
  public:
    // Keeps a reference, so the wrapped draw must outlive this object; in the test the source is
    // declared first and destroyed last.
    explicit PaintedOnly(C_Minimal_4_Conversion_Draw& draw) : draw(draw) {}
    // This call and DrawPage are the ones passed on. Anything else the wrapped draw overrides
    // stays hidden behind the base class, which leaves painting as the way to get the page.
    void ExtractSelectedPages(S_Minimal_4_Conversion_Page* page,
                              std::int32_t passThrough,
                              bool rebuild) override {
        draw.ExtractSelectedPages(page, passThrough, rebuild);
    }
    void DrawPage(const S_DrawPageParameters& parameters) override { draw.DrawPage(parameters); }

  private:
    C_Minimal_4_Conversion_Draw& draw;
};

// OCR takes a raster page's grey pixels from its frame, as painting the page and turning it
// grey gives them (a fax page exactly); a frame a pixel wider than its page's bitmap loses its
// last column, one a pixel shorter gets a white row.
TEST_F(CBitmapOCRConversionSourceTest, OcrTakesARasterPagesGreyFromItsFrame) {
    const struct {
        const char* file;
        std::int32_t page;
        int tolerance; // the decoder's luminance and ours round a shade apart
    } cases[] = {{"fax.tif", 1, 0},   {"SCAN.TIF", 1, 1},    {"SCAN.TIF", 2, 1},
                 {"photo.JPG", 1, 1}, {"picture.bmp", 1, 1}, {"noise.png", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.page));
        C_BitmapOCR_ConversionSource source(*folder / c.file);
        const auto* page = source.Document().GetPage(c.page, 0);
        // One size serves both images, so equal indexes mean the same pixel in each.
        const S_OcrBitmapSize size = OcrBitmapSize(page->width, page->height, page->rotation);
        PaintedOnly painting(source.Draw());
        const auto direct = RenderOcrPageImage(source.Draw(), c.page, size);
        const auto painted = RenderOcrPageImage(painting, c.page, size);
        ASSERT_TRUE(direct && painted);
        ASSERT_EQ(direct->width, painted->width);
        ASSERT_EQ(direct->height, painted->height);
        // Checked before the loop, which uses one index for both arrays.
        ASSERT_EQ(direct->grey.size(), painted->grey.size());
        int worst = 0;
        for (std::size_t k = 0; k < direct->grey.size(); ++k) {
            // The samples are subtracted as int, so a negative difference does not wrap round.
            // Keeping just the largest gives one message per image and not one per pixel.
            worst = std::max(worst, std::abs(direct->grey[k] - painted->grey[k]));
        }
        EXPECT_LE(worst, c.tolerance);
    }
    C_BitmapOCR_ConversionSource odd(*folder / "odd.tif");
    const auto* page = odd.Document().GetPage(1, 0);
    // 101 pixels are 24.24 points and 49 are 11.76. As whole points, 24 and 12, they make 100 by
    // 50 pixels at 300 dpi: one column fewer than the frame and one row more.
    const S_OcrBitmapSize size = OcrBitmapSize(page->width, page->height, page->rotation);
    ASSERT_EQ(size.width, 100);
    ASSERT_EQ(size.height, 50);
    const auto direct = RenderOcrPageImage(odd.Draw(), 1, size);
    ASSERT_TRUE(direct);
    Platform::Image::ImageFile file;
    // The file is opened a second time without the source, so the expected pixels come straight
    // from the decoder.
    ASSERT_TRUE(file.Open(*folder / "odd.tif"));
    Platform::Image::GreyFrame frame;
    ASSERT_TRUE(file.DecodeFrameGrey(0, frame));
    for (std::size_t y = 0; y < 50; ++y) {
        for (std::size_t x = 0; x < 100; ++x) {
            // The rows have different lengths, 100 here and 101 in the frame, so pixel (0, 1) is
            // index 100 in one and 101 in the other. The frame's column 100 is never compared, and
            // row 49, which the frame lacks, must be 255. The assertion stops at the first wrong
            // pixel.
            ASSERT_EQ(direct->grey[y * 100 + x], y < 49 ? frame.pixels[y * 101 + x] : 255)
                << x << "," << y;
        }
    }
}

// A fax-like scan read by OCR: the page's picture item becomes its sentences, in line order.
TEST_F(CBitmapOCRConversionSourceTest, OcrReadsTheSentencesOfAScannedPage) {
    const std::vector<Testing::PrintedLine> printed = {
        {"Scanned letters reach the office by noon.", 30, 100, 14},
        {"Every clerk files them before the evening.", 30, 70, 14},
    };
    Testing::WritePrintedPage(*folder / "letter.ps", 360, 144, printed);
    // The tiffg4 device writes a one-bit image with Group 4 compression, as fax pages have.
    ASSERT_TRUE(
        Testing::RunGhostscript(*folder / "letter.ps", "tiffg4", 300, *folder / "letter.tif"));
    C_BitmapOCR_ConversionSource source(*folder / "letter.tif");
    S_FixedPosSize_PageContent* content = source.DrawPageForConversion(1);
    ASSERT_NE(content, nullptr);
    // The reader works on content that is already drawn, so the picture item is made first, then
    // selected, and the page is marked as whole before OcrPage is called.
    SelectWholePage(*content);
    content->wholePage = 1;
    C_OcrPageReader reader;
    ASSERT_EQ(reader.OcrPage(&source.Document(), *content, source.Document().GetPage(1, 0)), 1);
    std::string text;
    // Starts below zero so that the first item passes. Equal baselines are allowed, since one line
    // may be split into several items.
    float lastBaseline = -1;
    for (const S_FixedPosSize_TextItem* item = content->items; item != nullptr; item = item->next) {
        // Checked for each item, so the scanned picture must be gone from the list once its text
        // is there.
        EXPECT_EQ(item->isGraphic, 0);
        EXPECT_GE(item->baseline, lastBaseline);
        lastBaseline = item->baseline;
        for (const char16_t c : item->Text()) {
            // Characters outside ASCII become a question mark, so the text stays one byte per code
            // unit and a misread letter shows up as a wrong word.
            text += c < 0x80 ? static_cast<char>(c) : '?';
        }
        // Without the space, the last word of an item would join the first word of the next and
        // both would count as missed.
        text += ' ';
    }
    const std::string expected = printed[0].text + " " + printed[1].text;
    // The two sentences have 14 words. One missed word leaves 13 / 14, about 0.93, so a limit of
    // 0.98 asks for all of them, while extra words in the text do not lower the recall.
    EXPECT_GE(Testing::WordRecall(Testing::WordsOf(expected), Testing::WordsOf(text)), 0.98)
        << text;
}

} // namespace

} // namespace Vantrel::QST
