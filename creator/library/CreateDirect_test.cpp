/*
 * Runs the job object on real image files and judges the PDFs from outside: their structure, the
 * images stored in them and where ink lands on the page. The fixture gives each test its own
 * folder with a separate "tmp" for the job's temporary files, so an empty "tmp" at the end shows
 * that nothing was left over. One test covers scale and stages, one the road through Create, one
 * the refusals.
 */
#include "creator/library/CZAROdadazo.h"
#include "frontend/options/CCreationOptions.h"
#include "platform/gfx/Bitmap.h"
#include "platform/image/ImageEncoder.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::KRD {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::RunProgram;
using Vantrel::Testing::TempDir;

// Keeps the stages in order of arrival, so comparing the whole list also finds a missing, repeated
// or misplaced one.
class StageList : public IProgressListener {
  public:
    void OnProgress(void*, std::uint32_t stage) override { stages.push_back(stage); }
    std::vector<std::uint32_t> stages;
};

// Every pixel is opaque black, so the ink found on the page marks exactly the area the image was
// drawn on. A failed ASSERT leaves only this helper; the calling test is marked failed but goes
// on.
void WriteBlackImage(const std::filesystem::path& file,
                     int width,
                     int height,
                     Platform::Image::ImageFileFormat format) {
    Platform::Gfx::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            (void)bitmap.SetPixel(x, y, Platform::Gfx::MakeArgb(255, 0, 0, 0));
        }
    }
    Platform::Image::ImageSaveOptions options;
    options.format = format;
    ASSERT_TRUE(Platform::Image::SaveImage(bitmap, file, options));
}

struct CreateDirectTest : ::testing::Test {
    TempDir dir;
    // Must be declared after dir, from which its temporary folder's path is built. The constructor
    // only stores that path; SetUp makes the folder.
    CZAROdadazo creator{9, {u"Test", dir / "tmp"}};
    CCreationOptions options;
    StageList listener;

    void SetUp() override {
        std::filesystem::create_directory(dir / "tmp");
        creator.SetProgressListener(&listener, nullptr);
    }
    CError Direct(const std::filesystem::path& image, const std::filesystem::path& pdf) {
        // The temporary strings live until the end of the full expression, so their pointers hold
        // for the whole call.
        return creator.CreateDirect(image.u16string().c_str(), pdf.u16string().c_str(), &options);
    }
};

// An image 144 x 72 pixels on a 2 x 1 inch page at 50 % is 72 x 36 points, centred; the
// stages are those of the direct road, and the private folder is left empty.
TEST_F(CreateDirectTest, ImageCentredAtItsScale) {
    WriteBlackImage(dir / "wide.png", 144, 72, Platform::Image::ImageFileFormat::Png);
    // 50.8 mm are 2 inches or 144 points, and the 25.4 mm below are 72 points.
    ASSERT_EQ(options.SetPageWidth(50.8).code, TRN::kNoError);
    ASSERT_EQ(options.SetPageHeight(25.4).code, TRN::kNoError);
    ASSERT_EQ(options.SetScaling(50).code, TRN::kNoError);
    const CError result = Direct(dir / "wide.png", dir / "wide.pdf");
    ASSERT_EQ(result.code, TRN::kNoError) << result.EEC;
    EXPECT_TRUE(QpdfCheckPasses(dir / "wide.pdf"));
    // The options hold no watermark, so the list has no watermark stage.
    EXPECT_EQ(listener.stages, (std::vector<std::uint32_t>{8, 16, 17, 12, 13, 14, 15}));
    // Measured at 72 per inch, so one unit is one point. The image is 72 wide on a page of 144,
    // from 36 to 108, and 36 high on a page of 72, from 18 to 54.
    const InkBox ink = PageInk(dir / "wide.pdf", 1, 72);
    EXPECT_NEAR(ink.left, 36, 1);
    EXPECT_NEAR(ink.right, 108, 1);
    EXPECT_NEAR(ink.top, 18, 1);
    EXPECT_NEAR(ink.bottom, 54, 1);
    // Lists the images as stored: still 144 x 72 pixels, so the 50 % changes the drawn size and
    // not the data.
    const auto list = RunProgram({"pdfimages", "-list", (dir / "wide.pdf").string()});
    // 144 pixels over 72 points: 144 pixels per inch.
    EXPECT_NE(list.out.find("144    72  rgb     3   8  image  no       "), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("   144   144"), std::string::npos) << list.out;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

// A JPEG keeps its data (DCT) and at 100 % fills the page's width or height; Create takes the
// direct road for it and names the PDF after the source.
TEST_F(CreateDirectTest, JpegPassesThroughAndCreateNamesTheTarget) {
    WriteBlackImage(dir / "photo.jpg", 100, 50, Platform::Image::ImageFileFormat::Jpeg);
    // 100 * 25.4 / 72 mm are 100 points, which makes the page a square of 100 x 100.
    ASSERT_EQ(options.SetPageWidth(100 * 25.4 / 72).code, TRN::kNoError);
    ASSERT_EQ(options.SetPageHeight(100 * 25.4 / 72).code, TRN::kNoError);
    const std::u16string source = (dir / "photo.jpg").u16string();
    ASSERT_EQ(creator.Create(source.c_str(), nullptr, &options).code, TRN::kNoError);
    const auto target = dir / "photo.jpg.pdf";
    ASSERT_TRUE(std::filesystem::exists(target));
    const auto list = RunProgram({"pdfimages", "-list", target.string()});
    // The encoding column reads "jpeg" only when the image is stored in JPEG form.
    EXPECT_NE(list.out.find("100    50  rgb     3   8  jpeg"), std::string::npos) << list.out;
    // The width ratio is 100 / 100 = 1 and the height ratio 100 / 50 = 2. The smaller one draws
    // 100 x 50, leaving 25 points above and below.
    const InkBox ink = PageInk(target, 1, 72);
    EXPECT_NEAR(ink.left, 0, 1);
    EXPECT_NEAR(ink.right, 100, 1);
    EXPECT_NEAR(ink.top, 25, 1);
    EXPECT_NEAR(ink.bottom, 75, 1);
}

// Refusals: pictures this build cannot decode (1005, the signal to print instead), a missing
// or empty source, an existing target; none leaves a PDF behind.
TEST_F(CreateDirectTest, RefusalsLeaveNothingBehind) {
    std::ofstream(dir / "drawing.wmf", std::ios::binary) << "\xD7\xCD\xC6\x9A metafile";
    std::ofstream(dir / "drawing.emf", std::ios::binary) << "\x01\x00\x00\x00 metafile";
    std::ofstream(dir / "notes.txt") << "text";
    // Opening the stream without writing creates a file of zero bytes.
    std::ofstream(dir / "empty.png");
    // A sound image, so its case below can be refused only because of the target.
    WriteBlackImage(dir / "fine.png", 4, 4, Platform::Image::ImageFileFormat::Png);
    std::ofstream(dir / "taken.pdf") << "mine";
    // The last byte of the location is the site within the method: 0x14830C and 0x14830D are the
    // source and target checks of CreateDirect, 0x14870C the empty-file check of
    // CheckInputFileSize.
    const struct {
        const char* source;
        const char* target;
        TErrorCode code;
        std::uint32_t eec;
    } cases[] = {
        {"drawing.wmf", "a.pdf", TRN::kFileDamaged, 0x14860E},
        {"drawing.emf", "b.pdf", TRN::kFileDamaged, 0x14860E},
        {"notes.txt", "c.pdf", TRN::kFileDamaged, 0x14860F},
        {"empty.png", "d.pdf", TRN::kFileDamaged, 0x14870C},
        {"absent.png", "e.pdf", TRN::kCannotOpenFile, 0x14830C},
        {"fine.png", "taken.pdf", TRN::kTargetFileExists, 0x14830D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const CError result = Direct(dir / c.source, dir / c.target);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.EEC, c.eec);
        // This target was there before the call, so its content is checked after the loop instead.
        if (std::string_view(c.target) != "taken.pdf") {
            EXPECT_FALSE(std::filesystem::exists(dir / c.target));
        }
    }
    std::ifstream kept(dir / "taken.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
    // A null name is refused before any file is touched, at site 0x0B.
    EXPECT_EQ(creator.CreateDirect(nullptr, u"x.pdf", &options).EEC, 0x14830Bu);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
}

} // namespace
} // namespace Vantrel::KRD
