/*
 * Runs ResampleBitmap on small bitmaps built in memory, checking averaged colours and sizes when
 * shrinking, the size alone when enlarging, and the 0 x 0 result for sizes and sources it must
 * refuse.
 */
#include "platform/image/ResampleBitmap.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Image {
namespace {

using Gfx::MakeArgb;

TEST(ResampleBitmapTest, AveragesTheAreaEachPixelCovers) {
    // 4 x 2: columns black, white, black, white; halving the width averages each pair to grey,
    // and keeps a byte order of red, green and blue apart.
    Gfx::Bitmap source(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            ASSERT_EQ(source.SetPixel(
                          x, y, x % 2 == 0 ? MakeArgb(255, 0, 0, 0) : MakeArgb(255, 200, 100, 50)),
                      Gfx::Status::Ok);
        }
    }
    const Gfx::Bitmap half = ResampleBitmap(source, 2, 1);
    ASSERT_EQ(half.GetWidth(), 2);
    ASSERT_EQ(half.GetHeight(), 1);
    for (int x = 0; x < 2; ++x) {
        Gfx::Argb p = 0;
        ASSERT_EQ(half.GetPixel(x, 0, p), Gfx::Status::Ok);
        // Each new pixel covers one black and one (200, 100, 50) column, so red is (0 + 200) / 2 =
        // 100, green 50 and blue 25. Three different values expose swapped channels, and the
        // tolerance of 2 leaves room for rounding.
        EXPECT_NEAR(Gfx::RedOf(p), 100, 2);
        EXPECT_NEAR(Gfx::GreenOf(p), 50, 2);
        EXPECT_NEAR(Gfx::BlueOf(p), 25, 2);
        EXPECT_EQ(Gfx::AlphaOf(p), 255);
    }
    const Gfx::Bitmap up = ResampleBitmap(source, 8, 3);
    EXPECT_EQ(up.GetWidth(), 8);
    EXPECT_EQ(up.GetHeight(), 3);
}

TEST(ResampleBitmapTest, SizesOutOfBoundsGiveAnEmptyBitmap) {
    const Gfx::Bitmap source(4, 4);
    const struct {
        const char* name;
        int width;
        int height;
    } cases[] = {{"Zero", 0, 4}, {"Negative", 4, -1}, {"PastSide", Gfx::Bitmap::kMaxSide + 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Gfx::Bitmap out = ResampleBitmap(source, c.width, c.height);
        EXPECT_EQ(out.GetWidth(), 0);
        EXPECT_EQ(out.GetHeight(), 0);
    }
    // Here the size is valid and the source is what makes the call fail.
    EXPECT_EQ(ResampleBitmap(Gfx::Bitmap(0, 0), 2, 2).GetWidth(), 0);
}

} // namespace
} // namespace Vantrel::Platform::Image
