/*
 * Checks the page geometry against hand-computed corners, then the rounding of device pixels. One
 * box is run through a table of rotations, and for each the shown size, both corners, a round trip
 * and the whole box as a rectangle are compared. The table includes -90, which must match 270, and
 * 45, which must behave like 0.
 */
#include "convert/model/PageGeometry.h"

#include "convert/model/testing/TestPage.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

// A 200 x 100 pt crop box at (10, 20) shown with each rotation: where the box's lower-left and
// upper-right corners of user space land on the shown page.
TEST(PageGeometryTest, EachRotationShowsTheBoxCornersWhereTheyTurnTo) {
    struct Case {
        std::int32_t rotation;
        double width, height; // as shown
        S_PagePoint lowerLeft, upperRight;
    };
    // The page record stays 200 x 100 throughout; width and height here are the expected shown
    // sides, so they swap at 90, 270 and -90.
    const Case cases[] = {
        {0, 200, 100, {0, 100}, {200, 0}},   {90, 100, 200, {0, 0}, {100, 200}},
        {180, 200, 100, {200, 0}, {0, 100}}, {270, 100, 200, {100, 200}, {0, 0}},
        {-90, 100, 200, {100, 200}, {0, 0}}, {45, 200, 100, {0, 100}, {200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        Testing::TestPage page;
        page.width = 200;
        page.height = 100;
        page.originX = 10;
        page.originY = 20;
        page.rotation = c.rotation;
        const C_PageGeometry geometry = C_PageGeometry::Of(&page);
        EXPECT_DOUBLE_EQ(geometry.DisplayWidthPt(), c.width);
        EXPECT_DOUBLE_EQ(geometry.DisplayHeightPt(), c.height);
        const S_PagePoint ll = geometry.UserToDisplay({10, 20});
        // The upper-right corner is the origin plus the unrotated sides: 10 + 200 and 20 + 100.
        const S_PagePoint ur = geometry.UserToDisplay({210, 120});
        EXPECT_DOUBLE_EQ(ll.x, c.lowerLeft.x);
        EXPECT_DOUBLE_EQ(ll.y, c.lowerLeft.y);
        EXPECT_DOUBLE_EQ(ur.x, c.upperRight.x);
        EXPECT_DOUBLE_EQ(ur.y, c.upperRight.y);
        // The way back lands where it started.
        const S_PagePoint back = geometry.DisplayToUser(geometry.UserToDisplay({57, 83}));
        EXPECT_DOUBLE_EQ(back.x, 57);
        EXPECT_DOUBLE_EQ(back.y, 83);
        // The corners go in upper-right first, to show that their order does not matter.
        const S_PageRect all = geometry.UserRectToDisplay(210, 120, 10, 20);
        EXPECT_DOUBLE_EQ(all.left, 0);
        EXPECT_DOUBLE_EQ(all.top, 0);
        EXPECT_DOUBLE_EQ(all.right, c.width);
        EXPECT_DOUBLE_EQ(all.bottom, c.height);
    }
}

TEST(PageGeometryTest, DevicePixelsRoundUpButNotAnExactProduct) {
    // 612 * 150 / 72 is exactly 1275, while 100.1 points at 72 dpi must go up to 101.
    EXPECT_EQ(DevicePixels(612, 150), 1275);
    EXPECT_EQ(DevicePixels(100.1, 72), 101);
    EXPECT_EQ(PageExtentOf(nullptr).widthPt, 0);
}

} // namespace

} // namespace Vantrel::QST
