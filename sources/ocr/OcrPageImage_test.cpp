/*
 * Tests rendering, masking and turning on small images whose pixels can be worked out by hand. A
 * fake draw object paints half the device and records its parameters, while a replaceable context
 * maker records the requested widths and refuses those above a limit, so shrinking is tested
 * without exhausting memory. The masking and turning tests build their images directly and need no
 * drawing.
 */
#include "sources/ocr/OcrPageImage.h"

#include "convert/model/C_FixedPosSize_SelectionManager.h"
#include "convert/model/C_Minimal_4_Conversion_Draw.h"
#include "convert/model/DeviceContext.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

// Paints the left half of the device black and keeps what it was asked.
class HalfBlackDraw final : public C_Minimal_4_Conversion_Draw {
  public:
    // Empty because rendering a page image does not extract page content.
    void ExtractSelectedPages(S_Minimal_4_Conversion_Page*, std::int32_t, bool) override {}
    void DrawPage(const S_DrawPageParameters& parameters) override {
        // The copied device context pointer refers to a local of the renderer and dangles once
        // rendering returns, so the tests read only the numbers.
        asked = parameters;
        DeviceContext& dc = *parameters.deviceContext;
        dc.PatBlt(0, 0, dc.Width() / 2, dc.Height(), Platform::Gfx::RasterOp::Blackness);
    }
    S_DrawPageParameters asked;
};

TEST(OcrPageImageTest, DrawsThePageAtThreeHundredDotsPerInchInGrey) {
    HalfBlackDraw draw;
    const auto image = RenderOcrPageImage(draw, 7, {40, 20});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 40);
    EXPECT_EQ(image->height, 20);
    EXPECT_EQ(image->scale, 1.0);
    // These recorded values also prove that the page was painted, since the direct grey path would
    // leave them unset.
    EXPECT_EQ(draw.asked.pageNumber, 7);
    EXPECT_EQ(draw.asked.mode, 0);
    EXPECT_DOUBLE_EQ(draw.asked.xScale, 300.0);
    // 20 drawing units per point, 300 / 72 pixels per point.
    EXPECT_DOUBLE_EQ(draw.asked.width * draw.asked.resolutionFactor, 40.0);
    // 20 pixels at 300 dots per inch are 96 drawing units, with 1440 units to the inch.
    EXPECT_DOUBLE_EQ(draw.asked.height, 20 * 1440.0 / 300.0);
    // The device is 40 wide, so columns 0 to 19 are black and column 39 keeps the white fill.
    EXPECT_EQ(image->grey[0], 0);
    EXPECT_EQ(image->grey[39], 255);
}

TEST(OcrPageImageTest, ShrinksWhileTheBitmapCannotBeMadeAndStopsAtTheFloor) {
    HalfBlackDraw draw;
    std::vector<std::int32_t> widths;
    // The limit is captured by value because it is a parameter that ends when this lambda returns;
    // widths outlives every maker and is shared by reference.
    const auto failBeyond = [&](std::int32_t limit) {
        return [&widths, limit](std::int32_t w,
                                std::int32_t h) -> std::optional<Platform::Gfx::DeviceContext> {
            widths.push_back(w);
            if (w > limit) {
                return std::nullopt;
            }
            return Platform::Gfx::DeviceContext::CreatePixels(w, h);
        };
    };
    const auto shrunk = RenderOcrPageImage(draw, 1, {1000, 500}, failBeyond(900));
    ASSERT_TRUE(shrunk);
    // The limit of 900 is inclusive, so the third try succeeds and nothing smaller is asked for.
    EXPECT_EQ(widths, (std::vector<std::int32_t>{1000, 950, 900}));
    EXPECT_DOUBLE_EQ(shrunk->scale, 0.9);
    EXPECT_EQ(shrunk->height, 450);
    EXPECT_DOUBLE_EQ(draw.asked.xScale, 270.0);

    widths.clear();
    // A limit of 0 refuses each size, which drives the loop down to its floor.
    EXPECT_FALSE(RenderOcrPageImage(draw, 1, {1000, 500}, failBeyond(0)));
    ASSERT_FALSE(widths.empty());
    EXPECT_EQ(widths.size(), 16U); // 1.0 down to 0.25 in steps of 0.05
    EXPECT_EQ(widths.back(), 250);

    widths.clear();
    EXPECT_FALSE(RenderOcrPageImage(draw, 1, {0, 500}, failBeyond(2000)));
    EXPECT_FALSE(RenderOcrPageImage(draw, 1, {500, 0}, failBeyond(2000)));
    // An empty size is turned away before the maker is called, even though this maker would accept
    // 500.
    EXPECT_TRUE(widths.empty());
}

// Black throughout, so any whitened pixel shows.
S_OcrPageImage BlackImage(std::int32_t width, std::int32_t height) {
    return {width, height, 1.0,
            std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
}

// Takes limits in points and stores them multiplied by the factor, the reverse of the division in
// KeepSelectedRectangles. The top goes into lower and the bottom into upper.
S_FixedPosSize_SelectionRegion
Rectangle(std::int32_t page, double left, double top, double right, double bottom, double factor) {
    S_FixedPosSize_SelectionRegion region;
    region.mode = S_FixedPosSize_SelectionRegion::kRectangleMode;
    region.pageNumber = page;
    region.left = left * factor;
    region.right = right * factor;
    region.lower = top * factor;
    region.upper = bottom * factor;
    region.factor = factor;
    return region;
}

TEST(OcrPageImageTest, KeepsOnlyThePagesRectanglesCutToTheImage) {
    C_FixedPosSize_SelectionManager selection(nullptr, nullptr);
    // Points; 300 dpi makes 4.1667 pixels a point. A view factor of 2 must not matter.
    ASSERT_TRUE(selection.AppendRegion(Rectangle(1, 0, 0, 2.5, 2.5, 2.0)));     // 0..10 px
    // 9.7 points are 40.4 pixels, truncated to 40; 100 points are 416, cut to the image's 60
    // columns and 50 rows.
    ASSERT_TRUE(selection.AppendRegion(Rectangle(1, 9.7, 9.7, 100, 100, 1.0))); // 40.. cut
    ASSERT_TRUE(selection.AppendRegion(Rectangle(2, 0, 0, 100, 100, 1.0)));     // other page
    S_OcrPageImage image = BlackImage(60, 50);
    KeepSelectedRectangles(image, selection, 1);
    const auto at = [&](int x, int y) { return image.grey[static_cast<std::size_t>(y * 60 + x)]; };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(9, 9), 0);
    // The right and bottom edges are exclusive: 2.5 points truncate to 10, so pixel 9 is the last
    // one kept.
    EXPECT_EQ(at(10, 9), 255);
    EXPECT_EQ(at(9, 10), 255);
    EXPECT_EQ(at(30, 30), 255);
    EXPECT_EQ(at(40, 40), 0);
    EXPECT_EQ(at(59, 49), 0);
    EXPECT_EQ(at(39, 45), 255);

    S_OcrPageImage whole = BlackImage(60, 50);
    // Page 3 has no region, so the image must stay black instead of turning white.
    KeepSelectedRectangles(whole, selection, 3);
    EXPECT_EQ(whole.grey, BlackImage(60, 50).grey);
}

TEST(OcrPageImageTest, TurnsAsTheViewShowsThePage) {
    struct Case {
        const char* name;
        std::int32_t rotation;
        std::int32_t width;
        std::vector<std::uint8_t> grey;
    };
    // 3 x 2: 1 2 3 / 4 5 6
    const Case cases[] = {
        {"None", 0, 3, {1, 2, 3, 4, 5, 6}},
        {"Clockwise", 90, 2, {4, 1, 5, 2, 6, 3}},
        {"ClockwiseNegative", -270, 2, {4, 1, 5, 2, 6, 3}},
        {"CounterClockwise", 270, 2, {3, 6, 2, 5, 1, 4}},
        {"Half", 180, 3, {6, 5, 4, 3, 2, 1}},
        {"Odd", 45, 3, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because turning changes the image in place.
        S_OcrPageImage image{3, 2, 1.0, {1, 2, 3, 4, 5, 6}};
        TurnForView(image, c.rotation);
        EXPECT_EQ(image.width, c.width);
        // With the width already checked, the product fixes the height, so the table need not list
        // it.
        EXPECT_EQ(image.width * image.height, 6);
        EXPECT_EQ(image.grey, c.grey);
    }
}

} // namespace

} // namespace Vantrel::QST
