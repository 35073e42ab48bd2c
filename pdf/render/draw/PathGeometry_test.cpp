/*
 * Checks the geometry on a 10 by 10 square, where the expected numbers can be worked out by hand.
 * Point and segment clipping run through tables of named cases, while the run grouping builds on
 * one list from call to call, so the order of its calls matters.
 */
#include "pdf/render/draw/PathGeometry.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Platform::Gfx::PointF;
using Platform::Gfx::RectF;

// Counter-clockwise with y up; the corner order fixes the vertex numbers that the tests expect.
const Quad kSquare{PointF{0, 0}, PointF{10, 0}, PointF{10, 10}, PointF{0, 10}};

TEST(PathGeometryTest, PointInPolygon) {
    struct Case {
        const char* name;
        PointF p;
        int expected;
    };
    // Vertex 2 answers 10 + 2 = 12. The point near vertex 0 is also within 0.01 of two edges, and
    // shows that the vertex answer comes before the edge answer.
    const Case cases[] = {
        {"Inside", {5, 5}, 1},
        {"Outside", {15, 5}, 0},
        {"OnEdge", {5, 0}, 2},
        {"AtVertex2", {10, 10}, 12},
        {"NearVertex0", {0.005F, 0.005F}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointInPolygon(kSquare, true, c.p, 0.01), c.expected);
    }
    // Clockwise or not, a ring around the point counts once.
    const Quad reversed{kSquare[3], kSquare[2], kSquare[1], kSquare[0]};
    EXPECT_EQ(PointInPolygon(reversed, true, {5, 5}, 0.01), 1);
}

TEST(PathGeometryTest, SegmentsAndProjections) {
    PointF crossing;
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 10}, {0, 10}, {10, 0}, 0.01, &crossing));
    EXPECT_FLOAT_EQ(crossing.x, 5);
    EXPECT_FLOAT_EQ(crossing.y, 5);
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 0}, {0, 1}, {10, 1}, 0.01, nullptr)); // parallel
    // The lines meet at (5,5), but the first segment's box ends at 4.01 even when widened.
    EXPECT_FALSE(IntersectSegments({0, 0}, {4, 4}, {0, 10}, {10, 0}, 0.01, nullptr)); // short
    EXPECT_TRUE(PointNearSegment({5, 0.5F}, {0, 0}, {10, 0}, 1.0));
    // The foot is (12,0), while the box widened by 1 ends at x = 11.
    EXPECT_FALSE(PointNearSegment({12, 0}, {0, 0}, {10, 0}, 1.0));
}

TEST(PathGeometryTest, ClipSegmentToQuad) {
    struct Case {
        const char* name;
        PointF a, b;
        bool kept;
        PointF a2, b2;
    };
    // With both ends outside, the segment is 20 long and is cut at 5 / 20 = 0.25 and 15 / 20 =
    // 0.75, which are x = 0 and x = 10.
    const Case cases[] = {
        {"Inside", {2, 2}, {8, 2}, true, {2, 2}, {8, 2}},
        {"OneEndOutside", {5, 5}, {15, 5}, true, {5, 5}, {10, 5}},
        {"BothEndsOutside", {-5, 5}, {15, 5}, true, {0, 5}, {10, 5}},
        {"Outside", {-5, 20}, {15, 20}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointF a = c.a, b = c.b;
        ASSERT_EQ(ClipSegmentToQuad(a, b, kSquare, 0.0), c.kept);
        if (c.kept) {
            EXPECT_NEAR(a.x, c.a2.x, 1e-4);
            EXPECT_NEAR(b.x, c.b2.x, 1e-4);
            EXPECT_NEAR(a.y, c.a2.y, 1e-4);
        }
    }
}

TEST(PathGeometryTest, ClipPathToQuadResults) {
    // The same vector serves all three calls, so results of an earlier call must not survive into
    // the next.
    std::vector<std::vector<PointF>> out;
    // Half inside: the inside half stays.
    EXPECT_EQ(ClipPathToQuad({{{5, 2}, {15, 2}, {15, 8}, {5, 8}}}, kSquare, out), 1);
    ASSERT_EQ(out.size(), 1u);
    // The ring keeps (5,2) and (5,8) and gains (10,2) and (10,8) where it crosses the right side.
    EXPECT_EQ(out[0].size(), 4u);
    // Wholly outside: nothing.
    EXPECT_EQ(ClipPathToQuad({{{20, 20}, {30, 20}, {30, 30}}}, kSquare, out), 0);
    // A fill larger than the clip that holds all of it: the clip area itself.
    EXPECT_EQ(ClipPathToQuad({{{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}}, kSquare, out), 2);
    EXPECT_TRUE(out.empty());
}

TEST(PathGeometryTest, GroupRectIntoRuns) {
    std::vector<S_RectRun> runs;
    EXPECT_TRUE(GroupRectIntoRuns(runs, 4, RectF{0, 0, 10, 5}));
    EXPECT_TRUE(GroupRectIntoRuns(runs, 4, RectF{0, 5.5F, 10, 5}));    // continues down
    // It lies 0.5 to the right of the first run's last rectangle, but that run already goes down
    // and refuses it.
    EXPECT_TRUE(GroupRectIntoRuns(runs, 4, RectF{10.5F, 5.5F, 3, 5})); // across: a new run
    EXPECT_TRUE(GroupRectIntoRuns(runs, 4, RectF{0, 11, 10, 5}));      // down again
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].rects.size(), 3u);
    EXPECT_EQ(runs[0].direction, 1);
    EXPECT_EQ(runs[1].rects.size(), 1u);
    // The capacity is lowered to 2 for this call, which the two existing runs already fill.
    EXPECT_FALSE(GroupRectIntoRuns(runs, 2, RectF{50, 50, 1, 1})); // no room for a third
}

} // namespace
} // namespace Vantrel::QST
