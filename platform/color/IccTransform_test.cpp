/*
 * Runs known colours through transforms made from library-built profiles and compares the sRGB
 * result with values known beforehand. Both paths are covered: single colours in floating point
 * and rows of bytes. Comparisons allow a small error, because the library rounds and interpolates.
 */
#include "platform/color/IccTransform.h"

#include "platform/color/IccProfile.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::Platform::Color {
namespace {

// The IccProfile is destroyed on return, so the tests also show that a transform works without the
// profile it was made from.
std::unique_ptr<IccTransform> TransformOf(const std::vector<std::uint8_t>& bytes) {
    const auto profile = IccProfile::OpenFromMemory(bytes);
    return profile ? IccTransform::ToSRGB(*profile) : nullptr;
}

void ExpectNear(const std::array<double, 3>& actual, const std::array<double, 3>& expected) {
    for (std::size_t i = 0; i < 3; ++i) {
        // A tolerance of 0.02 is about five steps of an 8-bit channel.
        EXPECT_NEAR(actual[i], expected[i], 0.02) << "channel " << i;
    }
}

TEST(IccTransformTest, SRGBToSRGBKeepsColours) {
    const auto transform = TransformOf(IccProfile::MakeSRGBProfileBytes());
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->InputComponents(), 3);
    const std::array<double, 3> colours[] = {
        {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0.5, 1}, {0.25, 0.75, 0.5}};
    for (const auto& colour : colours) {
        ExpectNear(transform->Convert(colour), colour);
    }
    // Three pixels: pure red, pure green and a mixed blue. One step of rounding is allowed per
    // byte.
    const std::vector<std::uint8_t> row = {255, 0, 0, 0, 255, 0, 10, 128, 250};
    std::vector<std::uint8_t> out(row.size());
    transform->Convert8(row, out);
    for (std::size_t i = 0; i < row.size(); ++i) {
        EXPECT_NEAR(out[i], row[i], 1) << "byte " << i;
    }
}

TEST(IccTransformTest, GrayAndLabReachSRGB) {
    // With gamma 1.0 the gray value is linear light, so the middle value shows whether the sRGB
    // curve is applied; black and white alone would not.
    const auto gray = TransformOf(IccProfile::MakeGrayProfileBytes(1.0));
    ASSERT_NE(gray, nullptr);
    ExpectNear(gray->Convert(std::array{0.0}), {0, 0, 0});
    ExpectNear(gray->Convert(std::array{1.0}), {1, 1, 1});
    // Linear 0.5 encodes as about 0.735 in sRGB.
    ExpectNear(gray->Convert(std::array{0.5}), {0.735, 0.735, 0.735});

    const auto lab = TransformOf(IccProfile::MakeLabProfileBytes());
    ASSERT_NE(lab, nullptr);
    ExpectNear(lab->Convert(std::array{100.0, 0.0, 0.0}), {1, 1, 1});
    ExpectNear(lab->Convert(std::array{0.0, 0.0, 0.0}), {0, 0, 0});
    // sRGB red in D50 Lab.
    ExpectNear(lab->Convert(std::array{54.29, 80.80, 69.89}), {1, 0, 0});
}

TEST(IccTransformTest, ShortSpansConvertOnlyWholePixels) {
    const auto transform = TransformOf(IccProfile::MakeGrayProfileBytes(1.0));
    ASSERT_NE(transform, nullptr);
    const std::vector<std::uint8_t> row = {255, 0, 255};
    std::vector<std::uint8_t> out(7, 0x11); // room for two pixels and one stray byte
    // The input holds three gray pixels but 7 / 3 leaves room for two, so bytes 0 to 5 are
    // written. Byte 3 starts the second pixel, and byte 6 must keep its filler.
    transform->Convert8(row, out);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[6], 0x11);
}

} // namespace
} // namespace Vantrel::Platform::Color
