/*
 * Checks what regions become on the device: most cases build a region, combine or transform it,
 * and compare its scans, or the area they cover, with numbers worked out by hand. Exact rectangles
 * are expected where edges run along the axes, tolerances where edges are curved or tilted. Circle
 * and RectPath supply path input, so the same shape can go through both the path and the rectangle
 * code. The remaining cases cover bounds, emptiness, the depth limit and the last-status rule.
 */
#include "platform/gfx/Region.h"

#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/Matrix.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace Vantrel::Platform::Gfx {
namespace {

// Gives the pixel count only because scans do not overlap; a pixel in two rectangles would count
// twice.
long Area(const std::vector<Rect>& scans) {
    long a = 0;
    for (const Rect& r : scans) {
        // Widened before the multiplication, so the product is formed in long rather than int.
        a += long{r.width} * r.height;
    }
    return a;
}

// A circle from four Bezier quarter arcs.
GraphicsPath Circle(float cx, float cy, float r) {
    // 4/3 * (sqrt(2) - 1), the handle length at which a cubic Bezier follows a quarter of a unit
    // circle closely.
    constexpr float k = 0.5522847f;
    GraphicsPath p;
    p.AddBezier({cx + r, cy}, {cx + r, cy + k * r}, {cx + k * r, cy + r}, {cx, cy + r});
    p.AddBezier({cx, cy + r}, {cx - k * r, cy + r}, {cx - r, cy + k * r}, {cx - r, cy});
    p.AddBezier({cx - r, cy}, {cx - r, cy - k * r}, {cx - k * r, cy - r}, {cx, cy - r});
    p.AddBezier({cx, cy - r}, {cx + k * r, cy - r}, {cx + r, cy - k * r}, {cx + r, cy});
    p.CloseFigure();
    return p;
}

GraphicsPath RectPath(RectF r) {
    GraphicsPath p;
    p.AddRectangle(r);
    return p;
}

// The L shape needs two scans because its rows have two different spans, 0..20 and 0..10. The
// circle covers 80 rows, y 60 to 139, so 80 is the ceiling; neighbouring rows with equal spans
// merge and lower the count.
TEST(RegionTest, ScanCountsOfRectanglesAndACircle) {
    Region rect(RectF{10, 10, 30, 20});
    EXPECT_EQ(rect.GetRegionScans(Matrix()), (std::vector<Rect>{{10, 10, 30, 20}}));

    Region sideBySide(RectF{0, 0, 10, 10});
    sideBySide.Combine(RectF{20, 0, 10, 10}, CombineMode::Union);
    EXPECT_EQ(sideBySide.GetRegionScansCount(Matrix()), 2);

    Region ell(RectF{0, 0, 20, 10});
    ell.Combine(RectF{0, 10, 10, 10}, CombineMode::Union);
    EXPECT_EQ(ell.GetRegionScans(Matrix()), (std::vector<Rect>{{0, 0, 20, 10}, {0, 10, 10, 10}}));

    Region circle(Circle(100, 100, 40));
    auto scans = circle.GetRegionScans(Matrix());
    EXPECT_GT(scans.size(), 30u); // about one scan per distinct row width
    EXPECT_LE(scans.size(), 80u);
    EXPECT_NEAR(static_cast<double>(Area(scans)), std::numbers::pi * 40 * 40,
                0.02 * std::numbers::pi * 40 * 40);
    EXPECT_EQ(scans.front().y, 60);
    EXPECT_EQ(scans.back().y + scans.back().height, 140);
}

TEST(RegionTest, CombineModesWithRectanglesAndPaths) {
    struct Case {
        CombineMode mode;
        long area; // A = (0,0,20,20), B = (10,10,20,20)
    };
    // Each shape covers 400 pixels and they share the 10 by 10 corner: union 400 + 400 - 100, xor
    // 700 - 100, and either difference 400 - 100.
    constexpr Case kCases[] = {
        {CombineMode::Replace, 400}, {CombineMode::Intersect, 100}, {CombineMode::Union, 700},
        {CombineMode::Xor, 600},     {CombineMode::Exclude, 300},   {CombineMode::Complement, 300},
    };
    const RectF b{10, 10, 20, 20};
    for (const Case& c : kCases) {
        for (bool asPath : {false, true}) {
            // A failure shows the mode in the tens and the path variant in the last digit.
            SCOPED_TRACE(static_cast<int>(c.mode) * 10 + asPath);
            Region a(RectF{0, 0, 20, 20});
            ASSERT_EQ(asPath ? a.Combine(RectPath(b), c.mode) : a.Combine(b, c.mode), Status::Ok);
            EXPECT_EQ(Area(a.GetRegionScans(Matrix())), c.area);
        }
    }
}

TEST(RegionTest, PathAndRectangleAgreeOnPixelCentres) {
    const RectF r{10.3f, 10.7f, 20.4f, 5.2f};
    const auto asRect = Region(r).GetRegionScans(Matrix());
    // Columns 10 to 30 have centres between 10.3 and 30.7, which makes 21; rows 11 to 15 have
    // centres between 10.7 and 15.9, which makes 5.
    EXPECT_EQ(asRect, (std::vector<Rect>{{10, 11, 21, 5}}));
    EXPECT_EQ(Region(RectPath(r)).GetRegionScans(Matrix()), asRect);
}

TEST(RegionTest, FillModeDecidesTheHoleOfNestedFigures) {
    GraphicsPath nested;
    nested.AddRectangle({0, 0, 30, 30});
    nested.AddRectangle({10, 10, 10, 10});
    // The default fill mode leaves the inner 100 pixels out of 900; Winding fills them, as both
    // figures run the same way round.
    EXPECT_EQ(Area(Region(nested).GetRegionScans(Matrix())), 800);
    nested.SetFillMode(FillMode::Winding);
    EXPECT_EQ(Area(Region(nested).GetRegionScans(Matrix())), 900);
}

TEST(RegionTest, TransformKeepsTheShapeAndInfiniteStaysInfinite) {
    Region r(RectF{0, 0, 10, 20});
    // Maps (x, y) to (100 - y, x), so x spans 80..100 and y spans 0..10.
    ASSERT_EQ(r.Transform(Matrix(0, 1, -1, 0, 100, 0)), Status::Ok); // a quarter turn
    EXPECT_EQ(r.GetRegionScans(Matrix()), (std::vector<Rect>{{80, 0, 20, 10}}));

    Region tilted(RectF{0, 0, 40, 40});
    Matrix rotate;
    rotate.Rotate(30);
    // Append moves the square after it has turned; its height is then 40 * (sin 30 + cos 30),
    // about 55 rows, hence more than 40 scans.
    rotate.Translate(100, 100, MatrixOrder::Append);
    EXPECT_GT(tilted.GetRegionScansCount(rotate), 40);
    EXPECT_NEAR(static_cast<double>(Area(tilted.GetRegionScans(rotate))), 1600, 40);

    Region infinite;
    infinite.Transform(rotate);
    EXPECT_TRUE(infinite.IsInfinite());
    EXPECT_EQ(infinite.GetRegionScans(Matrix()),
              (std::vector<Rect>{{-4194304, -4194304, 8388608, 8388608}}));
}

TEST(RegionTest, BoundsAndEmptiness) {
    Region clip;
    clip.Combine(RectF{0, 0, 100, 100}, CombineMode::Intersect);
    clip.Combine(RectF{50, 60, 200, 200}, CombineMode::Intersect);
    // The overlap runs from (50, 60) to (100, 100).
    EXPECT_EQ(clip.GetBounds(), (RectF{50, 60, 50, 40}));
    EXPECT_FALSE(clip.IsEmpty(Matrix()));
    clip.Combine(RectF{0, 0, 10, 10}, CombineMode::Intersect);
    EXPECT_TRUE(clip.IsEmpty(Matrix()));
    EXPECT_EQ(clip.GetBounds(), (RectF{}));

    // Smaller than a pixel centre: empty on the device, not in its own units.
    Region unit(RectF{0.1f, 0.1f, 0.2f, 0.2f});
    EXPECT_TRUE(unit.IsEmpty(Matrix()));
    // Scaled by 100 the square spans 10..30 and covers pixel centres.
    EXPECT_FALSE(unit.IsEmpty(Matrix(100, 0, 0, 100, 0, 0)));
}

TEST(RegionTest, DepthIsBoundedAndBadInputKeepsTheStatus) {
    Region r;
    Status last = Status::Ok;
    // Allows one combine more than kMaxDepth, so the refusal must come within the loop; the radius
    // stays at 20 or above throughout.
    for (int i = 0; i <= Region::kMaxDepth && last == Status::Ok; ++i) {
        last =
            r.Combine(Circle(50, 50, 40.0f - 0.1f * static_cast<float>(i)), CombineMode::Intersect);
    }
    EXPECT_EQ(last, Status::ValueOverflow);
    EXPECT_EQ(r.Depth(), Region::kMaxDepth);

    Region q(RectF{0, 0, 10, 10});
    EXPECT_EQ(q.Combine(RectF{NAN, 0, 1, 1}, CombineMode::Union), Status::InvalidParameter);
    EXPECT_EQ(q.Combine(RectF{20, 0, 10, 10}, CombineMode::Union), Status::Ok);
    // The later success did not clear the stored failure; reading it does, so the second call
    // gives Ok.
    EXPECT_EQ(q.GetLastStatus(), Status::InvalidParameter);
    EXPECT_EQ(q.GetLastStatus(), Status::Ok);
    EXPECT_EQ(q.GetRegionScansCount(Matrix()), 2);
}

} // namespace
} // namespace Vantrel::Platform::Gfx
