#include "platform/gfx/GraphicsPath.h"

#include "platform/gfx/Matrix.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::Platform::Gfx {
namespace {

GraphicsPath Zigzag() {
    GraphicsPath path;
    const std::vector<PointF> points{{0, 0}, {10, 5}, {3, 12}, {-4, 7}};
    path.AddLines(points);
    path.CloseFigure();
    path.AddLine({20, 20}, {25, 30});
    return path;
}

// A path of lines is its own flattening: Flatten leaves its points and types as they were, and
// its bounds under a transform are those of its transformed points.
TEST(GraphicsPathTest, LinesFlattenToThemselvesAndBoundTheirPoints) {
    const GraphicsPath lines = Zigzag();
    GraphicsPath flat(lines);
    ASSERT_EQ(flat.Flatten(), Status::Ok);
    EXPECT_EQ(std::vector<PointF>(flat.GetPathPoints().begin(), flat.GetPathPoints().end()),
              std::vector<PointF>(lines.GetPathPoints().begin(), lines.GetPathPoints().end()));
    EXPECT_EQ(std::vector<std::uint8_t>(flat.GetPathTypes().begin(), flat.GetPathTypes().end()),
              std::vector<std::uint8_t>(lines.GetPathTypes().begin(), lines.GetPathTypes().end()));
    EXPECT_EQ(lines.GetBounds(), (RectF{-4, 0, 29, 30}));
    const Matrix turn(0, 1, -1, 0, 100, 0); // a quarter turn, then 100 to the right
    EXPECT_EQ(lines.GetBounds(&turn), (RectF{70, -4, 30, 29}));
    EXPECT_EQ(lines.GetPointBounds(&turn), lines.GetBounds(&turn));
}

// A curve's bounds are those of its flattening; its points' box holds them, control points
// included.
TEST(GraphicsPathTest, CurveBoundsLieInsideThePointBounds) {
    GraphicsPath arch;
    arch.AddBezier({0, 0}, {0, 10}, {10, 10}, {10, 0});
    const RectF bounds = arch.GetBounds();
    EXPECT_NEAR(bounds.height, 7.5, 0.3);
    EXPECT_FLOAT_EQ(bounds.width, 10);
    EXPECT_EQ(arch.GetPointBounds(), (RectF{0, 0, 10, 10}));
    const Matrix scale(2, 0, 0, 3, 1, 1);
    EXPECT_EQ(arch.GetPointBounds(&scale), (RectF{1, 1, 20, 30}));
    EXPECT_EQ(GraphicsPath().GetPointBounds(), RectF{});
}

} // namespace
} // namespace Vantrel::Platform::Gfx
