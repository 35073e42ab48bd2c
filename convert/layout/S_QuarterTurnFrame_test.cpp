/*
 * Checks the mapping of points for each quarter turn, negative rotations included, then the size
 * of a mapped rectangle and the pinning of huge coordinates.
 */
#include "convert/layout/S_QuarterTurnFrame.h"

#include "convert/model/RegionGeometry.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Platform::Gfx::PointF;
using Vantrel::Platform::Gfx::RectF;

TEST(SQuarterTurnFrameTest, TurnsPointsOfThePageOntoTheScreen) {
    struct Case {
        std::int32_t rotation;
        PointF origin;
        PointF point;
    };
    // A page 100 wide and 300 high; its corner (0, 0) and the point (10, 20).
    const Case cases[] = {
        {0, {0, 0}, {10, 20}},        {90, {300, 0}, {280, 10}},     {-270, {300, 0}, {280, 10}},
        {180, {100, 300}, {90, 280}}, {-180, {100, 300}, {90, 280}}, {270, {0, 100}, {20, 90}},
        {-90, {0, 100}, {20, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        // QuarterTurn must bring -270 to 90, so both map (10, 20) to (300 - 20, 10) = (280, 10).
        const S_QuarterTurnFrame frame{QuarterTurn(c.rotation), 100, 300};
        EXPECT_EQ(frame.Map(0, 0), c.origin);
        EXPECT_EQ(frame.Map(10, 20), c.point);
    }
}

TEST(SQuarterTurnFrameTest, MappedRectanglesKeepAPositiveSize) {
    const S_QuarterTurnFrame frame{90, 100, 300};
    // The corners land on (280, 10) and (240, 30); the smaller x and y give the origin (240, 10),
    // the differences the size 40 by 20.
    EXPECT_EQ(frame.MapRect(10, 20, 30, 60), (RectF{240, 10, 40, 20}));
    const S_QuarterTurnFrame far{0, 1, 1};
    EXPECT_EQ(far.Map(1e300, -1e300), (PointF{1e30F, -1e30F}));
}

} // namespace

} // namespace Vantrel::QST
