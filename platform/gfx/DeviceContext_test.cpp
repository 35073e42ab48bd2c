/*
 * Checks DeviceContext through its public calls: the size bounds and first colour of a pixel
 * target, raster operations cut to the device, and a PNG written to a temporary directory and
 * decoded again to compare channel values.
 */
#include "platform/gfx/DeviceContext.h"

#include "tests/fixtures/ImageCompare.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Gfx {
namespace {

TEST(DeviceContextTest, PixelTargetsAreBounded) {
    EXPECT_FALSE(DeviceContext::CreatePixels(0, 10));
    EXPECT_FALSE(DeviceContext::CreatePixels(32768, 1));
    // Both sides are under kMaxSide, but 20000 x 20000 is 400,000,000 pixels against a limit of
    // 134,217,728, so the area bound has to refuse it.
    EXPECT_FALSE(DeviceContext::CreatePixels(20000, 20000)); // past kMaxPixels
    auto dc = DeviceContext::CreatePixels(3, 2);
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->PixelBufferBytes(), 24u);
    EXPECT_EQ(dc->GetPixel(0, 0), 0xFF000000u);
}

TEST(DeviceContextTest, PatBltIsCutToTheDeviceAndInvertsInPlace) {
    auto dc = DeviceContext::CreatePixels(4, 4);
    ASSERT_TRUE(dc);
    // Starting at -10, a width of 12 ends before 2, so x and y of 0 and 1 turn white and (2, 2)
    // stays black.
    EXPECT_EQ(dc->PatBlt(-10, -10, 12, 12, RasterOp::Whiteness), Status::Ok);
    EXPECT_EQ(dc->GetPixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(dc->GetPixel(2, 2), 0xFF000000u);
    EXPECT_EQ(dc->InvertRect({1, 1, 10, 10}), Status::Ok);
    EXPECT_EQ(dc->GetPixel(1, 1), 0xFF000000u);
    EXPECT_EQ(dc->GetPixel(3, 3), 0xFFFFFFFFu);
    // A negative side is an error, unlike a rectangle that merely sticks out of the device.
    EXPECT_EQ(dc->PatBlt(0, 0, -1, 1, RasterOp::Blackness), Status::InvalidParameter);

    DeviceContext capture = DeviceContext::CreateCaptureOnly(100000, 100000);
    EXPECT_EQ(capture.PatBlt(0, 0, 100000, 100000, RasterOp::Whiteness), Status::Ok);
    EXPECT_EQ(capture.PixelBufferBytes(), 0u);
}

TEST(DeviceContextTest, PngIsReadBackByLibpng) {
    auto dc = DeviceContext::CreatePixels(5, 3);
    ASSERT_TRUE(dc);
    dc->PatBlt(0, 0, 5, 3, RasterOp::Whiteness);
    dc->PremultipliedPixels()[1 * 5 + 2] = 0x80400000; // half-transparent red, premultiplied
    Testing::TempDir dir;
    const auto file = dir / "page.png";
    ASSERT_EQ(dc->WritePng(file), Status::Ok);
    auto image = Testing::ReadPng(file);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 5);
    ASSERT_EQ(image->height, 3);
    const std::uint8_t* p = &image->rgba[(1 * 5 + 2) * 4];
    // Undoing the premultiplication gives 0x40 * 255 / 0x80 = 127.5, expected here rounded up to
    // 128.
    EXPECT_EQ(p[0], 128);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[3], 128);
    EXPECT_EQ(image->rgba[0], 255);
    EXPECT_EQ(DeviceContext::CreateCaptureOnly(5, 3).WritePng(file), Status::WrongState);
    EXPECT_EQ(dc->WritePng(dir / "missing" / "page.png"), Status::GenericError);
}

} // namespace
} // namespace Vantrel::Platform::Gfx
