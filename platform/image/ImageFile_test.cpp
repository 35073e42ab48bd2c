#include "platform/image/ImageFile.h"

#include "platform/image/ImageEncoder.h"
#include "platform/image/ImageTestSupport.h"
#include "tests/fixtures/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Vantrel::Platform::Image {
namespace {

using Gfx::MakeArgb;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three 5 x 3 frames, red, green and blue, made by ImageMagick.
std::filesystem::path MakeFrames(const Vantrel::Testing::TempDir& dir, const char* name) {
    const auto file = dir / name;
    const std::string made =
        Testing::Run({"convert", "-delay", "20", "-size", "5x3", "xc:red", "xc:lime", "xc:blue",
                      "-density", "200", "-units", "PixelsPerInch", file.string()});
    EXPECT_EQ(made, "");
    return file;
}

TEST(ImageFileTest, DecodesEachFrameOfAMultiFrameFileAlone) {
    const Vantrel::Testing::TempDir dir;
    const struct {
        const char* name;
        ImageFileFormat format;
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
            ASSERT_EQ(frame.GetPixel(4, 2, pixel), Gfx::Status::Ok);
            EXPECT_EQ(pixel, colours[i]);
        }
        Gfx::Bitmap untouched(2, 2);
        EXPECT_FALSE(file.DecodeFrame(3, untouched));
        EXPECT_EQ(untouched.GetWidth(), 2);
    }
}

TEST(ImageFileTest, LimitsHoldAtTheirValueAndRefuseOnePast) {
    const Vantrel::Testing::TempDir dir;
    const auto tiff = MakeFrames(dir, "frames.tif");
    const auto size = std::filesystem::file_size(tiff);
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
        EXPECT_EQ(file.FrameCount(), c.opens ? 3 : 0);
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
    std::uint32_t state = 12345;
    for (Gfx::Argb& pixel : noise.Pixels()) {
        state = state * 1103515245 + 12345;
        pixel = state | 0xFF000000U;
    }
    std::string png;
    ASSERT_TRUE(EncodeImage(noise, {}, png));
    std::ofstream(dir / "truncated.png", std::ios::binary) << png.substr(0, png.size() / 2);

    for (const char* name :
         {"truncated.png", "huge.png", "huge.bmp", "huge.gif", "noise.png", "noise.bin"}) {
        SCOPED_TRACE(name);
        ImageFile file;
        ImageResult result = file.Open(dir / name);
        if (result) {
            Gfx::Bitmap frame(1, 1);
            result = file.DecodeFrame(0, frame);
            EXPECT_EQ(frame.GetWidth(), 1);
        }
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.message.empty());
        // The same bytes from memory.
        ImageFile fromBytes;
        const std::string bytes = ReadFile(dir / name);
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
