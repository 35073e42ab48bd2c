/*
 * Opens files made by ImageMagick, PIL and EncodeImage and checks what ImageFile reports and
 * decodes. The first tests take frames of known colour and size, then move each limit to its exact
 * value and one past it. The grey test compares bilevel frames pixel by pixel with the formula
 * that drew them, and other frames with the luminance of their colour decoding. The last test
 * feeds in damaged files, which may be refused on opening or on decoding but have to be refused
 * with a message.
 */
#include "platform/image/ImageFile.h"

#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageTestSupport.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string_view>

namespace Vantrel::Platform::Image {
namespace {

using Vantrel::Testing::ReadTextFile;

using Gfx::MakeArgb;

// Three 5 x 3 frames, red, green and blue, made by ImageMagick.
std::filesystem::path MakeFrames(const Vantrel::Testing::TempDir& dir, const char* name) {
    const auto file = dir / name;
    const std::string made =
        Testing::Run({"convert", "-delay", "20", "-size", "5x3", "xc:red", "xc:lime", "xc:blue",
                      "-density", "200", "-units", "PixelsPerInch", file.string()});
    // The tool is expected to print nothing, so a warning or an error text fails here rather than
    // as a puzzling decode failure later.
    EXPECT_EQ(made, "");
    return file;
}

TEST(ImageFileTest, DecodesEachFrameOfAMultiFrameFileAlone) {
    const Vantrel::Testing::TempDir dir;
    const struct {
        const char* name;
        ImageFileFormat format;
        // The 200 dpi given to convert survives in the TIFF; a GIF stores no resolution, so 0 is
        // expected.
        double dpi;
    } cases[] = {{"frames.tif", ImageFileFormat::Tiff, 200},
                 {"frames.gif", ImageFileFormat::Gif, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageFile file;
        ASSERT_TRUE(file.Open(MakeFrames(dir, c.name)));
        EXPECT_EQ(file.Format(), c.format);
        ASSERT_EQ(file.FrameCount(), 3);
        const Gfx::Argb colours[] = {MakeArgb(255, 255, 0, 0), MakeArgb(255, 0, 255, 0),
                                     MakeArgb(255, 0, 0, 255)};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(file.Frame(i).width, 5);
            EXPECT_EQ(file.Frame(i).height, 3);
            EXPECT_NEAR(file.Frame(i).dpiX, c.dpi, 0.5);
            Gfx::Bitmap frame(1, 1);
            ASSERT_TRUE(file.DecodeFrame(i, frame));
            ASSERT_EQ(frame.GetWidth(), 5);
            Gfx::Argb pixel = 0;
            // (4, 2) is the last pixel of a 5 x 3 frame, so a frame decoded too small or cut short
            // fails here. Each frame has its own colour, which shows a decoder that returns the
            // wrong one.
            ASSERT_EQ(frame.GetPixel(4, 2, pixel), Gfx::Status::Ok);
            EXPECT_EQ(pixel, colours[i]);
        }
        // Index 3 is one past the last of three frames. The 2 x 2 size is unlike the frames' 5 x
        // 3, so an output changed in spite of the refusal would show.
        Gfx::Bitmap untouched(2, 2);
        EXPECT_FALSE(file.DecodeFrame(3, untouched));
        EXPECT_EQ(untouched.GetWidth(), 2);
    }
}

TEST(ImageFileTest, LimitsHoldAtTheirValueAndRefuseOnePast) {
    const Vantrel::Testing::TempDir dir;
    const auto tiff = MakeFrames(dir, "frames.tif");
    const auto size = std::filesystem::file_size(tiff);
    // Each row sets one limit and leaves the others at their defaults, so a refusal points to that
    // limit. The values come from the file: three frames of 5 x 3, hence 15 pixels a frame, and
    // its size in bytes.
    const struct {
        const char* name;
        ImageLimits limits;
        bool opens;
    } cases[] = {
        {"FramesAtLimit", {.maxFrames = 3}, true},
        {"FramesPastLimit", {.maxFrames = 2}, false},
        {"SideAtLimit", {.maxSide = 5}, true},
        {"SidePastLimit", {.maxSide = 4}, false},
        {"PixelsAtLimit", {.maxPixels = 15}, true},
        {"PixelsPastLimit", {.maxPixels = 14}, false},
        {"FileBytesAtLimit", {.maxFileBytes = size}, true},
        {"FileBytesPastLimit", {.maxFileBytes = size - 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageFile file;
        const ImageResult result = file.Open(tiff, c.limits);
        EXPECT_EQ(static_cast<bool>(result), c.opens) << result.message;
        // The limits act in Open, before any decoding, and a refused file keeps none of its
        // frames, not even those within the limit: with maxFrames 2 the count is 0, not 2.
        EXPECT_EQ(file.FrameCount(), c.opens ? 3 : 0);
    }
}

// Bilevel TIFF frames as scanners and fax software store them (21 x 7, so lines end inside a
// byte; black where (x * y + x) % 3 == 0, frame 3 of the multi-frame file inverted), a cut fax
// file, and grey, colour and transparent PNG files.
constexpr const char* kMakeGreyFrames = R"(
import sys, os
from PIL import Image
d = sys.argv[1]
def pattern(invert):
    image = Image.new('1', (21, 7), 1)
    for y in range(7):
        for x in range(21):
            if ((x * y + x) % 3 == 0) != invert:
                image.putpixel((x, y), 0)
    return image
for compression in ('group4', 'group3', 'packbits', 'tiff_lzw', 'raw'):
    pattern(False).save(os.path.join(d, compression + '.tif'), compression=compression)
pattern(False).save(os.path.join(d, 'frames.tif'), compression='group4', save_all=True,
                    append_images=[pattern(False), pattern(True)])
fax = open(os.path.join(d, 'group4.tif'), 'rb').read()
open(os.path.join(d, 'cut.tif'), 'wb').write(fax[:len(fax) // 2])
grey = Image.new('L', (21, 7))
grey.putdata([(x * 12 + y * 5) % 256 for y in range(7) for x in range(21)])
grey.save(os.path.join(d, 'grey.png'))
grey.convert('RGB').point(lambda v: (v * 7) % 256).save(os.path.join(d, 'colour.png'))
grey.convert('RGBA').save(os.path.join(d, 'alpha.png'))
)";

// Has to stay the same formula as pattern() in the script. As x * y + x is x * (y + 1), rows 2 and
// 5 are wholly black, while in row 0 every third pixel is, starting at x = 0.
bool BlackAt(int x, int y, bool inverted) {
    return ((x * y + x) % 3 == 0) != inverted;
}

// Integer form of the ITU-R 601 weights: they add up to 1000, and the 500 rounds to nearest. Pure
// red gives (255 * 299 + 500) / 1000 = 76 and white stays 255. Alpha is ignored, so the result
// holds for opaque pixels only.
std::uint8_t Luminance(Gfx::Argb argb) {
    const std::uint32_t r = (argb >> 16U) & 0xFFU;
    const std::uint32_t g = (argb >> 8U) & 0xFFU;
    const std::uint32_t b = argb & 0xFFU;
    return static_cast<std::uint8_t>((r * 299U + g * 587U + b * 114U + 500U) / 1000U);
}

TEST(ImageFileTest, DecodesFramesAsGreyAndBilevelTiffFramesExactly) {
    const Vantrel::Testing::TempDir dir;
    ASSERT_EQ(Testing::RunPython(kMakeGreyFrames, {dir.Path().string()}), "");
    // Black as 1 (ImageMagick's fax files), and bits stored lowest first.
    const std::string fax = (dir / "group4.tif").string();
    ASSERT_EQ(Testing::Run({"convert", fax, "-define", "quantum:polarity=min-is-white", "-compress",
                            "Group4", (dir / "white.tif").string()}),
              "");
    ASSERT_EQ(Testing::Run({"convert", fax, "-define", "quantum:polarity=min-is-white", "-define",
                            "tiff:fill-order=lsb", "-compress", "Fax", (dir / "lsb.tif").string()}),
              "");
    // The rows without inversion expect the same picture whatever the compression, polarity or bit
    // order. Only the last frame of frames.tif is inverted, so reading frame 0 or 1 in its place
    // would get every pixel wrong.
    const struct {
        const char* name;
        int frame;
        bool inverted;
    } bilevel[] = {{"group4.tif", 0, false},   {"group3.tif", 0, false}, {"packbits.tif", 0, false},
                   {"tiff_lzw.tif", 0, false}, {"raw.tif", 0, false},    {"white.tif", 0, false},
                   {"lsb.tif", 0, false},      {"frames.tif", 2, true}};
    for (const auto& c : bilevel) {
        SCOPED_TRACE(c.name);
        ImageFile file;
        ASSERT_TRUE(file.Open(dir / c.name));
        GreyFrame grey;
        ASSERT_TRUE(file.DecodeFrameGrey(c.frame, grey));
        ASSERT_EQ(grey.width, 21);
        ASSERT_EQ(grey.height, 7);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 21; ++x) {
                // Rows follow each other without padding, 21 bytes each, although a stored bilevel
                // line takes 3 bytes with its last bits unused. The last pixel is at 6 * 21 + 20 =
                // 146.
                EXPECT_EQ(grey.pixels[static_cast<std::size_t>(y * 21 + x)],
                          BlackAt(x, y, c.inverted) ? 0 : 255)
                    << x << "," << y;
            }
        }
    }
    // Other frames: the luminance of their colours, as drawing them on white and turning that
    // grey gives it; transparency is refused.
    for (const char* name : {"grey.png", "colour.png", "alpha.png", "cut.tif"}) {
        SCOPED_TRACE(name);
        ImageFile file;
        // The cut fax file may fail as early as Open or only when decoded, and both are accepted;
        // the PNG files have to open.
        if (!file.Open(dir / name)) {
            EXPECT_EQ(std::string_view(name), "cut.tif");
            continue;
        }
        GreyFrame grey;
        // A marker: a refused decode has to leave the width at 1.
        grey.width = 1;
        const ImageResult result = file.DecodeFrameGrey(0, grey);
        Gfx::Bitmap colour(1, 1);
        // Leaves alpha.png and, if it opened, cut.tif, which both have to be refused.
        if (std::string_view(name) != "colour.png" && std::string_view(name) != "grey.png") {
            EXPECT_FALSE(result) << "a frame with transparency or cut short";
            EXPECT_FALSE(result.message.empty());
            EXPECT_EQ(grey.width, 1);
            continue;
        }
        ASSERT_TRUE(result) << result.message;
        ASSERT_TRUE(file.DecodeFrame(0, colour));
        // Checked before indexing, so a short buffer stops the test instead of being read past its
        // end.
        ASSERT_EQ(grey.pixels.size(), 21U * 7U);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 21; ++x) {
                Gfx::Argb pixel = 0;
                ASSERT_EQ(colour.GetPixel(x, y, pixel), Gfx::Status::Ok);
                // One level of difference is allowed, as the decoder may round its grey
                // differently from Luminance.
                EXPECT_NEAR(grey.pixels[static_cast<std::size_t>(y * 21 + x)], Luminance(pixel), 1)
                    << x << "," << y;
            }
        }
    }
}

// Hostile files: a PNG cut short, headers declaring 100000 x 100000 pixels (PNG, BMP) or
// 65535 x 65535 (GIF), and noise after a PNG signature.
constexpr const char* kMakeHostile = R"(
import sys, os, struct, zlib
d = sys.argv[1]
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
sig = b'\x89PNG\r\n\x1a\n'
ihdr = struct.pack('>IIBBBBB', 100000, 100000, 8, 2, 0, 0, 0)
open(os.path.join(d, 'huge.png'), 'wb').write(
    sig + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(b'\0' * 1000)) + chunk(b'IEND', b''))
bmp = b'BM' + struct.pack('<IHHI', 54 + 64, 0, 0, 54)
bmp += struct.pack('<IiiHHIIiiII', 40, 100000, 100000, 1, 24, 0, 64, 2835, 2835, 0, 0) + b'\0' * 64
open(os.path.join(d, 'huge.bmp'), 'wb').write(bmp)
gif = b'GIF89a' + struct.pack('<HHBBB', 65535, 65535, 0, 0, 0)
gif += b',' + struct.pack('<HHHHB', 0, 0, 65535, 65535, 0) + b'\x02\x02\x44\x01\x00;'
open(os.path.join(d, 'huge.gif'), 'wb').write(gif)
open(os.path.join(d, 'noise.png'), 'wb').write(sig + os.urandom(4000))
open(os.path.join(d, 'noise.bin'), 'wb').write(os.urandom(4000))
)";

TEST(ImageFileTest, HostileFilesGiveAMessageWithoutDecodingOrCrashing) {
    const Vantrel::Testing::TempDir dir;
    ASSERT_EQ(Testing::RunPython(kMakeHostile, {dir.Path().string()}), "");
    // A PNG of noise (hard to compress) cut in half.
    Gfx::Bitmap noise(64, 64);
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same noise on every run,
    // so a failure can be repeated.
    std::uint32_t state = 12345;
    for (Gfx::Argb& pixel : noise.Pixels()) {
        state = state * 1103515245 + 12345;
        // Forces alpha to 255, so the noise is in the colours alone and the picture is opaque.
        pixel = state | 0xFF000000U;
    }
    std::string png;
    ASSERT_TRUE(EncodeImage(noise, {}, png));
    // Half the bytes keep the start of the file, so the header can still be read while the pixel
    // data ends early. The temporary stream closes the file at the end of the statement, before it
    // is opened below.
    std::ofstream(dir / "truncated.png", std::ios::binary) << png.substr(0, png.size() / 2);

    for (const char* name :
         {"truncated.png", "huge.png", "huge.bmp", "huge.gif", "noise.png", "noise.bin"}) {
        SCOPED_TRACE(name);
        ImageFile file;
        ImageResult result = file.Open(dir / name);
        // Some of these files are refused by Open and others only once pixels are needed, so the
        // test takes the result of whichever step fails. After a failed decode the bitmap has to
        // be 1 pixel wide still.
        if (result) {
            Gfx::Bitmap frame(1, 1);
            result = file.DecodeFrame(0, frame);
            EXPECT_EQ(frame.GetWidth(), 1);
        }
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.message.empty());
        // The same bytes from memory.
        ImageFile fromBytes;
        // Repeated through OpenBytes because it can be called without Open, so its own checks have
        // to refuse the same content. The string is a named variable so that the byte view stays
        // valid during the call.
        const std::string bytes = ReadTextFile(dir / name);
        ImageResult again = fromBytes.OpenBytes(Testing::AsBytes(bytes));
        if (again) {
            Gfx::Bitmap frame(1, 1);
            again = fromBytes.DecodeFrame(0, frame);
        }
        EXPECT_FALSE(again);
    }
}

} // namespace
} // namespace Vantrel::Platform::Image
