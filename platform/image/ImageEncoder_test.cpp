/*
 * Saves small known pictures and reads them back with PIL, ImageMagick's identify and ImageFile,
 * so that a mistake shared by the project's own writer and reader still shows. Sample draws the
 * picture, and ExpectedPixels works out what three probe points should hold after the case's
 * format and mode have acted on it. The Python script and OurPixels probe those same points in the
 * same order, and ExpectPixels compares the lists. The remaining tests cover refused saves and
 * sequences of several frames. Each test works in a temporary directory of its own.
 */
#include "platform/image/ImageEncoder.h"

#include "platform/image/ImageFile.h"
#include "platform/image/ImageSequenceWriter.h"
#include "platform/image/ImageTestSupport.h"
#include "tests/fixtures/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Vantrel::Platform::Image {
namespace {

using Gfx::Argb;
using Gfx::MakeArgb;

// 32 x 32: a transparent top half, then yellow on the left and dark blue on the right, so a
// swapped byte order, a lost flattening on white or a wrong grey or threshold shows at once.
// The areas are JPEG's 16 x 16 blocks, so its colours stay near the originals inside them.
constexpr Argb kLeft = MakeArgb(255, 255, 255, 0); // grey 226: white in mono
constexpr Argb kRight = MakeArgb(255, 0, 0, 128);  // grey 15: black in mono

Gfx::Bitmap Sample(bool transparentTop) {
    Gfx::Bitmap bitmap(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The clear pixels still carry a dark colour, 10, 20, 30: a writer that merely dropped
            // alpha would leave near black at (4, 4), where compositing on white gives 255.
            const Argb colour =
                transparentTop && y < 16 ? MakeArgb(0, 10, 20, 30) : (x < 16 ? kLeft : kRight);
            EXPECT_EQ(bitmap.SetPixel(x, y, colour), Gfx::Status::Ok);
        }
    }
    return bitmap;
}

// Format, mode, size, dpi and compression as PIL reads them, then one pixel of each area as
// RGBA.
constexpr const char* kDescribe = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
dpi = im.info.get('dpi')
print(im.format, im.mode, '%dx%d' % im.size, round(dpi[0]) if dpi else 0, im.info.get('compression', '-'))
rgba = im.convert('RGBA')
print(*rgba.getpixel((4, 4)), *rgba.getpixel((4, 20)), *rgba.getpixel((28, 20)))
)";

// transparentTop picks the picture and keepsAlpha says whether its clear half survives in the
// file. The two differ where the format or mode flattens the picture, as in JpegGrey.
struct SaveCase {
    const char* name;
    ImageFileFormat format;
    ImageColourMode mode;
    bool transparentTop;
    const char* pil;      // PIL's first line
    const char* identify; // ImageMagick's "%m %wx%h %[type]" (format, size, kind of pixels)
    bool keepsAlpha;
    int tolerance; // per channel, for JPEG
};

using F = ImageFileFormat;
using M = ImageColourMode;
// PIL's mode is how the file stores its pixels, while identify's type is what the pixels amount
// to: PngOpaque is stored as RGB but holds two colours, hence Palette. GIF rows expect 0 dpi
// because that format stores no resolution, and a dash is the script's filler for a missing
// compression entry.
const SaveCase kSaveCases[] = {
    {"PngOpaque", F::Png, M::Colour, false, "PNG RGB 32x32 150 -", "PNG 32x32 Palette", false, 0},
    {"PngAlpha", F::Png, M::Colour, true, "PNG RGBA 32x32 150 -", "PNG 32x32 PaletteAlpha", true,
     0},
    {"PngGrey", F::Png, M::Grey, true, "PNG L 32x32 150 -", "PNG 32x32 Grayscale", false, 0},
    {"PngMono", F::Png, M::Mono, true, "PNG 1 32x32 150 -", "PNG 32x32 Bilevel", false, 0},
    {"JpegColour", F::Jpeg, M::Colour, true, "JPEG RGB 32x32 150 -", "JPEG 32x32 Palette", false,
     8},
    {"JpegGrey", F::Jpeg, M::Grey, true, "JPEG L 32x32 150 -", "JPEG 32x32 Grayscale", false, 6},
    {"BmpColour", F::Bmp, M::Colour, true, "BMP RGB 32x32 150 0", "BMP3 32x32 Palette", false, 0},
    {"BmpGrey", F::Bmp, M::Grey, true, "BMP P 32x32 150 0", "BMP3 32x32 Grayscale", false, 0},
    {"BmpMono", F::Bmp, M::Mono, true, "BMP 1 32x32 150 0", "BMP3 32x32 Bilevel", false, 0},
    {"GifColour", F::Gif, M::Colour, true, "GIF P 32x32 0 -", "GIF 32x32 PaletteAlpha", true, 0},
    {"GifMono", F::Gif, M::Mono, true, "GIF P 32x32 0 -", "GIF 32x32 Bilevel", false, 0},
    {"TiffColour", F::Tiff, M::Colour, true, "TIFF RGBA 32x32 150 tiff_lzw",
     "TIFF 32x32 PaletteAlpha", true, 0},
    {"TiffGrey", F::Tiff, M::Grey, true, "TIFF L 32x32 150 tiff_lzw", "TIFF 32x32 Grayscale", false,
     0},
    {"TiffMono", F::Tiff, M::Mono, true, "TIFF 1 32x32 150 group4", "TIFF 32x32 Bilevel", false, 0},
};

// The pixels a reader should see in the three areas for the case.
std::vector<int> ExpectedPixels(const SaveCase& c) {
    auto rgba = [](Argb p) {
        return std::vector<int>{Gfx::RedOf(p), Gfx::GreenOf(p), Gfx::BlueOf(p), Gfx::AlphaOf(p)};
    };
    auto grey = [](int v) { return std::vector<int>{v, v, v, 255}; };
    // -1 marks a channel that ExpectPixels skips: the colour under a fully clear pixel may change
    // in the file, so alpha 0 is all that is asked for.
    std::vector<int> top = c.keepsAlpha ? std::vector<int>{-1, -1, -1, 0} : grey(255);
    std::vector<int> left = rgba(kLeft);
    std::vector<int> right = rgba(kRight);
    // Yellow gives 255 * 0.299 + 255 * 0.587 = 225.9, so 226; the blue gives 128 * 0.114 = 14.6,
    // so 15.
    if (c.mode == M::Grey) {
        left = grey(226);
        right = grey(15);
    } else if (c.mode == M::Mono) {
        left = grey(255);
        right = grey(0);
    }
    // An opaque picture has no separate top: the probe at (4, 4) has x < 16 and lands on the left
    // colour. This runs after the mode has been applied, so it copies the converted value.
    if (!c.transparentTop) {
        top = left;
    }
    // Twelve numbers in probe order, (4, 4), (4, 20), (28, 20). A change of order here has to be
    // made in kDescribe and OurPixels too.
    top.insert(top.end(), left.begin(), left.end());
    top.insert(top.end(), right.begin(), right.end());
    return top;
}

// ASSERT_EQ returns from this function alone: lists of unequal length are not indexed, but the
// caller still goes on to its next check.
void ExpectPixels(const std::vector<int>& got, const std::vector<int>& expected, int tolerance) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (expected[i] >= 0) {
            EXPECT_NEAR(got[i], expected[i], tolerance) << "value " << i;
        }
    }
}

// Reading stops at the first token that is not a number, so an error text in place of pixels
// yields a short or empty list, which the size check in ExpectPixels reports.
std::vector<int> Numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<int> numbers;
    for (int n = 0; in >> n;) {
        numbers.push_back(n);
    }
    return numbers;
}

std::vector<int> OurPixels(const Gfx::Bitmap& bitmap) {
    std::vector<int> out;
    for (const auto& [x, y] : {std::pair{4, 4}, {4, 20}, {28, 20}}) {
        Argb p = 0;
        EXPECT_EQ(bitmap.GetPixel(x, y, p), Gfx::Status::Ok);
        out.insert(out.end(), {Gfx::RedOf(p), Gfx::GreenOf(p), Gfx::BlueOf(p), Gfx::AlphaOf(p)});
    }
    return out;
}

TEST(ImageEncoderTest, EveryFormatAndModeReadBackByPilIdentifyAndOurs) {
    const Vantrel::Testing::TempDir dir;
    for (const auto& c : kSaveCases) {
        SCOPED_TRACE(c.name);
        ImageSaveOptions options;
        options.format = c.format;
        options.mode = c.mode;
        options.dpi = 150;
        // The name has no extension, so ImageFile and the other readers have to recognise the
        // format from the content.
        const auto file = dir / c.name;
        ASSERT_TRUE(SaveImage(Sample(c.transparentTop), file, options));

        const std::string pil = Testing::RunPython(kDescribe, {file.string()});
        const auto newline = pil.find('\n');
        // If the output has no newline, find gives npos and npos + 1 wraps to 0, so the second
        // substr does not throw: empty output gives no numbers and fails the size check.
        EXPECT_EQ(pil.substr(0, newline), c.pil);
        ExpectPixels(Numbers(pil.substr(newline + 1)), ExpectedPixels(c), c.tolerance);
        EXPECT_EQ(Testing::Run({"identify", "-format", "%m %wx%h %[type]", file.string()}),
                  c.identify);

        ImageFile ours;
        ASSERT_TRUE(ours.Open(file));
        EXPECT_EQ(ours.Format(), c.format);
        // One pixel at first, so the probe at (28, 20) succeeds only if DecodeFrame gives the
        // bitmap the frame's size.
        Gfx::Bitmap decoded(1, 1);
        ASSERT_TRUE(ours.DecodeFrame(0, decoded));
        ExpectPixels(OurPixels(decoded), ExpectedPixels(c), c.tolerance);
        if (c.format != F::Gif) {
            // PNG and BMP hold whole pixels per metre, so 150 dpi (5905.5 per metre) comes back as
            // about 149.99 or 150.01.
            EXPECT_NEAR(ours.Frame(0).dpiX, 150, 0.5);
        }
        if (c.mode == M::Mono) {
            EXPECT_EQ(ours.Frame(0).bitsPerPixel, 1);
        }
    }
}

TEST(ImageEncoderTest, FailuresLeaveTheFileAsItWas) {
    const Vantrel::Testing::TempDir dir;
    const auto file = dir / "kept.png";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before SaveImage runs.
    std::ofstream(file) << "old";
    ImageSaveOptions unknown;
    unknown.format = F::Unknown;
    const struct {
        const char* name;
        Gfx::Bitmap bitmap;
        ImageSaveOptions options;
    } cases[] = {{"UnknownFormat", Sample(false), unknown}, {"EmptyBitmap", Gfx::Bitmap(0, 0), {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageResult result = SaveImage(c.bitmap, file, c.options);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.message.empty());
        // Starts non-empty, so the check below proves that EncodeImage clears it even when it
        // refuses the options.
        std::string bytes = "x";
        EXPECT_FALSE(EncodeImage(c.bitmap, c.options, bytes));
        EXPECT_TRUE(bytes.empty());
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    // A single entry means that no temporary file was left beside the kept one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// Frames, their delays (centiseconds) and the loop count as ImageMagick and PIL see them.
constexpr const char* kFrames = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(im.format, im.n_frames, im.info.get('loop', '-'), im.info.get('compression', '-'))
)";

TEST(ImageSequenceWriterTest, MultiPageTiffAndAnimatedGif) {
    const Vantrel::Testing::TempDir dir;
    const struct {
        const char* name;
        ImageFileFormat format;
        ImageColourMode mode;
        const char* identify; // "%p %T %wx%h|" per frame: scene, delay, size
        const char* pil;
    } cases[] = {
        {"Pages.tif", F::Tiff, M::Mono, "0 0 32x32|1 0 32x32|2 0 32x32|", "TIFF 3 - group4\n"},
        {"Frames.gif", F::Gif, M::Colour, "0 25 32x32|1 25 32x32|2 25 32x32|", "GIF 3 0 -\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageSaveOptions options;
        options.format = c.format;
        options.mode = c.mode;
        // Set for both formats: the TIFF pages are still expected to report a delay of 0, the GIF
        // frames 25, a quarter of a second.
        options.gifDelayCentiseconds = 25;
        const auto file = dir / c.name;
        ImageSequenceWriter writer(file, options);
        for (int i = 0; i < 3; ++i) {
            // Only the middle frame has the clear top, so one file mixes frames with and without
            // transparency.
            ASSERT_TRUE(writer.Add(Sample(i == 1)));
        }
        // The writer is still alive while the file is read below, so Finish alone, not the
        // destructor, has to complete the file.
        ASSERT_TRUE(writer.Finish());
        EXPECT_EQ(Testing::Run({"identify", "-format", "%p %T %wx%h|", file.string()}), c.identify);
        EXPECT_EQ(Testing::RunPython(kFrames, {file.string()}), c.pil);
        ImageFile ours;
        ASSERT_TRUE(ours.Open(file));
        EXPECT_EQ(ours.FrameCount(), 3);
    }
}

TEST(ImageSequenceWriterTest, RefusesSingleImageFormatsAndEmptySequences) {
    const Vantrel::Testing::TempDir dir;
    ImageSaveOptions png;
    ImageSequenceWriter single(dir / "a.png", png);
    EXPECT_FALSE(single.Add(Sample(false)));
    // Finish has to fail after a refused Add too, so a caller that looks only at the last result
    // still learns of it.
    EXPECT_FALSE(single.Finish());
    ImageSaveOptions tiff;
    tiff.format = F::Tiff;
    ImageSequenceWriter empty(dir / "b.tif", tiff);
    EXPECT_FALSE(empty.Finish());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

} // namespace
} // namespace Vantrel::Platform::Image
