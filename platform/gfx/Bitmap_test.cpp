/*
 * Checks Bitmap by its visible results: where RotateFlip puts a pixel, which sizes and buffers the
 * constructors refuse, and what Premultiplied returns with and without a colour matrix.
 */
#include "platform/gfx/Bitmap.h"

#include "platform/gfx/ImageAttributes.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Gfx {
namespace {

constexpr Argb kMarker = 0xFF112233;

TEST(BitmapTest, RotateFlipMovesTheTopLeftPixel) {
    struct Case {
        RotateFlipType type;
        int width, height; // after the operation
        int x, y;          // where the top-left pixel of a 3 x 2 bitmap lands
    };
    // The unequal sides show a missed swap of width and height. Rotate270FlipX, for one, takes the
    // pixel to (0, 2) by its turns, and the flip across the new width of 2 moves it to (1, 2).
    constexpr Case kCases[] = {
        {RotateFlipType::RotateNoneFlipNone, 3, 2, 0, 0},
        {RotateFlipType::Rotate90FlipNone, 2, 3, 1, 0},
        {RotateFlipType::Rotate180FlipNone, 3, 2, 2, 1},
        {RotateFlipType::Rotate270FlipNone, 2, 3, 0, 2},
        {RotateFlipType::RotateNoneFlipX, 3, 2, 2, 0},
        {RotateFlipType::Rotate90FlipX, 2, 3, 0, 0},
        {RotateFlipType::RotateNoneFlipY, 3, 2, 0, 1},
        {RotateFlipType::Rotate270FlipX, 2, 3, 1, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Bitmap b(3, 2);
        b.SetPixel(0, 0, kMarker);
        ASSERT_EQ(b.RotateFlip(c.type), Status::Ok);
        ASSERT_EQ(b.GetWidth(), c.width);
        ASSERT_EQ(b.GetHeight(), c.height);
        Argb got = 0;
        EXPECT_EQ(b.GetPixel(c.x, c.y, got), Status::Ok);
        EXPECT_EQ(got, kMarker);
    }
}

TEST(BitmapTest, SizesAndBuffersAreChecked) {
    EXPECT_EQ(Bitmap(0, 5).GetWidth(), 0);
    EXPECT_EQ(Bitmap(40000, 1).GetLastStatus(), Status::InvalidParameter);
    EXPECT_EQ(Bitmap(10000, 10000).GetLastStatus(), Status::InvalidParameter); // past kMaxPixels
    // Two rows of stride 8 need 16 pixels, so 15 is one short.
    EXPECT_EQ(Bitmap(4, 2, 8, std::vector<Argb>(15)).GetLastStatus(), Status::InvalidParameter);
    Bitmap strided(4, 2, 8, std::vector<Argb>(16));
    EXPECT_EQ(strided.GetStride(), 8);
    Argb out;
    // Column 4 has storage in the padding but lies past the width.
    EXPECT_EQ(strided.GetPixel(4, 0, out), Status::InvalidParameter);
}

TEST(BitmapTest, UploadPremultipliesAfterTheColourMatrix) {
    Bitmap b(1, 1);
    b.SetPixel(0, 0, 0x80FF4000);
    EXPECT_EQ(b.Premultiplied(nullptr)[0], 0x80802000u);
    ImageAttributes half;
    ASSERT_EQ(half.SetColorMatrix(IdentityColorMatrix(0.5f)), Status::Ok);
    // The matrix comes first and takes alpha 128 to 64; then red 255 becomes 64 (0x40) and green
    // 64 becomes (4096 + 127) / 255 = 16 (0x10).
    EXPECT_EQ(b.Premultiplied(&half)[0], 0x40401000u);
    Argb stored = 0;
    b.GetPixel(0, 0, stored);
    EXPECT_EQ(stored, 0x80FF4000u); // the bitmap itself keeps straight alpha
}

} // namespace
} // namespace Vantrel::Platform::Gfx
