/*
 * Checks the encoder from outside by writing generated pixels to a file and inspecting the result
 * in two ways. The chunk layout and checksums are parsed by hand, and the decoded image is
 * compared pixel by pixel with values computed from the input. A second test covers refused sizes.
 */
#include "platform/gfx/PngEncoder.h"

#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include <zlib.h>

namespace Vantrel::Platform::Gfx {
namespace {

// Pixels that compress badly (so the data spans several IDAT chunks), with transparent,
// half-covered and opaque pixels when `translucent`.
std::vector<std::uint32_t> Pattern(int width, int height, bool translucent) {
    std::vector<std::uint32_t> pixels;
    // The fixed seed and wrapping unsigned arithmetic give the same pixels on every run.
    std::uint32_t seed = 12345;
    for (int i = 0; i < width * height; ++i) {
        seed = seed * 1103515245U + 12345U;
        const std::uint32_t alpha = translucent ? (seed >> 24) : 255;
        // Scaling by alpha makes the colour premultiplied, so it never exceeds alpha: 200 at alpha
        // 128 becomes 100.
        const auto channel = [&](int shift) { return ((seed >> shift) & 0xFF) * alpha / 255; };
        pixels.push_back((alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0));
    }
    return pixels;
}

std::uint32_t BigEndianAt(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast to an unsigned byte stops a negative char from spreading its sign over the
        // higher bits.
        v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return v;
}

// The names of the chunks after the signature; empty when a chunk's length runs past the end
// or its CRC (over type and data) is wrong, which strict readers refuse.
std::vector<std::string> ChunksWithGoodCrc(const std::string& bytes) {
    std::vector<std::string> names;
    // The first 8 bytes are the signature; the 12 are a chunk's length, type and checksum fields,
    // so an empty chunk takes exactly 12.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = BigEndianAt(bytes, at);
        if (at + 12 + length > bytes.size()) {
            return {};
        }
        const auto* typeAndData = reinterpret_cast<const Bytef*>(bytes.data() + at + 4);
        // The sum covers the 4 type bytes plus the data, and the stored value follows directly
        // after them.
        if (crc32(0L, typeAndData, length + 4) != BigEndianAt(bytes, at + 8 + length)) {
            return {};
        }
        names.push_back(bytes.substr(at + 4, 4));
        at += 12 + length;
    }
    return names;
}

TEST(PngEncoderTest, LibpngReadsBackEveryPixel) {
    for (const bool translucent : {false, true}) {
        SCOPED_TRACE(translucent ? "RGBA" : "RGB");
        const int width = 301, height = 257;
        const auto pixels = Pattern(width, height, translucent);
        Testing::TempDir dir;
        {
            // The inner scope closes the file, so everything is flushed before it is read back.
            std::ofstream out(dir / "p.png", std::ios::binary);
            ASSERT_TRUE(WritePremultipliedPng(pixels, width, height, out));
        }
        std::ifstream in(dir / "p.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Guards the index used on the next line.
        ASSERT_GT(bytes.size(), 26U);
        // Offset 25 is 8 signature bytes, 8 of length and type, 8 of width and height, and 1 of
        // bit depth.
        EXPECT_EQ(bytes[25], translucent ? 6 : 2); // the IHDR colour type
        const std::vector<std::string> chunks = ChunksWithGoodCrc(bytes);
        ASSERT_GE(chunks.size(), 3U);
        EXPECT_EQ(chunks.front(), "IHDR");
        EXPECT_EQ(chunks.back(), "IEND");
        const auto image = Testing::ReadPng(dir / "p.png");
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, width);
        ASSERT_EQ(image->height, height);
        // Mismatches are counted and checked once, since a systematic error would otherwise report
        // thousands of failures.
        int wrong = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint32_t p = pixels[i];
            const std::uint32_t a = p >> 24;
            // Repeats the encoder's rounding, so the comparison can be exact.
            const auto un = [a](std::uint32_t v) {
                return a == 0 ? 0U : std::min<std::uint32_t>(255, (v * 255 + a / 2) / a);
            };
            const std::uint8_t* got = &image->rgba[i * 4];
            wrong += got[0] != un((p >> 16) & 0xFF) || got[1] != un((p >> 8) & 0xFF) ||
                     got[2] != un(p & 0xFF) || got[3] != a;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PngEncoderTest, RefusesSizesThatDoNotMatchThePixels) {
    // Six pixels fit neither 4 x 2 nor a width of 0. The stream has to stay empty because sizes
    // are checked before the signature is written.
    std::ostringstream out;
    const std::vector<std::uint32_t> pixels(6, 0xFF000000U);
    EXPECT_FALSE(WritePremultipliedPng(pixels, 4, 2, out));
    EXPECT_FALSE(WritePremultipliedPng(pixels, 0, 6, out));
    EXPECT_TRUE(out.str().empty());
}

} // namespace
} // namespace Vantrel::Platform::Gfx
