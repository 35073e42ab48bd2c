/*
 * Checks QuarterTurn, ClampRectToPage and ComputeRegionLimits on pages built by MakePage with a
 * chosen size and rotation. The clamp rows turn the view and the page separately and together, and
 * the limits test turns both by a quarter. The sides are 100 and 200, unequal so that an exchange
 * of width and height shows.
 */
#include "convert/model/RegionGeometry.h"

#include "convert/model/S_FixedPosSize_SelectionRegion.h"
#include "convert/model/testing/TestPage.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace Vantrel::QST {

using Vantrel::Testing::TestPage;

namespace {

std::unique_ptr<TestPage> MakePage(std::int32_t width, std::int32_t height, std::int32_t rotation) {
    auto page = std::make_unique<TestPage>();
    page->width = width;
    page->height = height;
    page->rotation = rotation;
    return page;
}

TEST(RegionGeometryTest, QuarterTurnNamesEachTurnOnce) {
    // Negative turns wrap around, 450 loses one full turn, and 45 is no quarter turn and counts as
    // 0.
    const std::array<std::pair<std::int32_t, std::int32_t>, 9> cases = {{
        {0, 0},
        {90, 90},
        {-90, 270},
        {-180, 180},
        {-270, 90},
        {360, 0},
        {450, 90},
        {45, 0},
        {-720, 0},
    }};
    for (const auto& [degrees, turn] : cases) {
        SCOPED_TRACE(degrees);
        EXPECT_EQ(QuarterTurn(degrees), turn);
    }
}

TEST(RegionGeometryTest, ClampRectToPageUsesTheExtentAcrossTheScreen) {
    struct Case {
        const char* name;
        std::int32_t viewRotation;
        std::int32_t pageRotation;
        std::int32_t across;
        std::int32_t down;
    };
    // A page 100 wide and 200 high, factor 1.5.
    const Case cases[] = {
        {"Upright", 0, 0, 150, 300},        {"ViewTurned", 90, 0, 300, 150},
        {"PageTurned", 0, 270, 300, 150},   {"BothTurned", 90, 90, 150, 300},
        {"NegativeView", -90, 0, 300, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = MakePage(100, 200, c.pageRotation);
        // One corner lies before the origin and one far past the page, so both bounds act in every
        // row.
        std::int32_t x1 = -5;
        std::int32_t y1 = -7;
        std::int32_t x2 = 100000;
        std::int32_t y2 = 100000;
        ClampRectToPage(x1, y1, x2, y2, 1.5, *page, c.viewRotation);
        EXPECT_EQ(x1, 0);
        EXPECT_EQ(y1, 0);
        EXPECT_EQ(x2, c.across);
        EXPECT_EQ(y2, c.down);
    }
}

// 100 * 1e300 saturates to 2147483647 instead of overflowing the cast, so corners already on the
// page keep their places.
TEST(RegionGeometryTest, ClampRectToPageSurvivesAHugeFactor) {
    const auto page = MakePage(100, 200, 0);
    std::int32_t x1 = 10;
    std::int32_t y1 = 20;
    std::int32_t x2 = 30;
    std::int32_t y2 = 40;
    ClampRectToPage(x1, y1, x2, y2, 1e300, *page, 0);
    EXPECT_EQ(x2, 30);
    EXPECT_EQ(y2, 40);
}

TEST(RegionGeometryTest, ComputeRegionLimitsUsesThePageOwnRotationForTheExtents) {
    // A page 100 wide and 200 high turned a quarter shows 200 across and 100 down: F = 100.
    const auto page = MakePage(100, 200, 90);
    S_FixedPosSize_SelectionRegion region;
    // Verticals are 100 - 10 = 90 and 100 - 30 = 70; the y values 20 and 50 become left and right
    // as they are.
    ComputeRegionLimits(10, 20, 30, 50, 1.0, page.get(), 90, region);
    EXPECT_EQ(region.upper, 90);
    EXPECT_EQ(region.lower, 70);
    EXPECT_EQ(region.left, 20);
    EXPECT_EQ(region.right, 50);
    // A fresh region shows that a null page writes nothing: upper still holds its unset value.
    S_FixedPosSize_SelectionRegion unset;
    ComputeRegionLimits(10, 20, 30, 50, 1.0, nullptr, 0, unset);
    EXPECT_EQ(unset.upper, S_FixedPosSize_SelectionRegion::kUnsetLimit);
}

} // namespace

} // namespace Vantrel::QST
