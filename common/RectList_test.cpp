#include "common/RectList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <tuple>
#include <vector>

namespace Vantrel::Common {
namespace {

std::vector<SRectListNode> Nodes(const TRectList& list) {
    return {list.begin(), list.end()};
}

TEST(RectListTest, RectsTouch) {
    EXPECT_TRUE(RectsTouch({0, 0, 10, 10}, {10, 5, 20, 6}));
    EXPECT_TRUE(RectsTouch({0, 0, 10, 10}, {10, 10, 12, 12}));
    EXPECT_TRUE(RectsTouch({0, 0, 10, 10}, {2, 2, 3, 3}));
    EXPECT_FALSE(RectsTouch({0, 0, 10, 10}, {11, 0, 20, 10}));
    EXPECT_FALSE(RectsTouch({0, 0, 10, 10}, {0, 11, 10, 20}));
}

TEST(RectListTest, SeparateRectanglesArePushedAtTheHead) {
    TRectList list;
    MergeRectIntoList({0, 0, 1, 1}, list, 1);
    MergeRectIntoList({5, 5, 6, 6}, list, 2);
    const auto nodes = Nodes(list);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].value, 2u);
    EXPECT_EQ(nodes[1].rect, (SRect{0, 0, 1, 1}));
}

TEST(RectListTest, ABridgeMergesBothSides) {
    TRectList list;
    MergeRectIntoList({0, 0, 10, 10}, list, 1);
    MergeRectIntoList({20, 0, 30, 10}, list, 2);
    MergeRectIntoList({10, 4, 20, 6}, list, 3);
    const auto nodes = Nodes(list);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].rect, (SRect{0, 0, 30, 10}));
    EXPECT_NE(nodes[0].value, 3u);
}

TEST(RectListTest, GrowthReachesNodesTheNewRectangleDidNotTouch) {
    TRectList list;
    MergeRectIntoList({0, 0, 2, 2}, list, 1);    // far left
    MergeRectIntoList({10, 0, 12, 2}, list, 2);  // touches nothing yet
    MergeRectIntoList({12, 0, 14, 20}, list, 3); // merges into 2, not into 1
    ASSERT_EQ(Nodes(list).size(), 2u);
    MergeRectIntoList({2, 10, 10, 12}, list, 4); // bridges 1 and the grown 2
    const auto nodes = Nodes(list);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].rect, (SRect{0, 0, 14, 20}));
}

// The merged areas by the plain definition: every rectangle merged into all it touches, again
// and again until no two touch.
std::vector<SRect> ClosureOf(const std::vector<SRect>& rects) {
    std::vector<SRect> areas;
    for (SRect r : rects) {
        bool grew = true;
        while (grew) {
            grew = false;
            for (auto it = areas.begin(); it != areas.end(); ++it) {
                if (RectsTouch(*it, r)) {
                    r = {std::min(r.left, it->left), std::min(r.top, it->top),
                         std::max(r.right, it->right), std::max(r.bottom, it->bottom)};
                    areas.erase(it);
                    grew = true;
                    break;
                }
            }
        }
        areas.push_back(r);
    }
    return areas;
}

std::vector<SRect> Sorted(std::vector<SRect> rects) {
    std::sort(rects.begin(), rects.end(), [](const SRect& a, const SRect& b) {
        return std::tie(a.left, a.top, a.right, a.bottom) <
               std::tie(b.left, b.top, b.right, b.bottom);
    });
    return rects;
}

// Small and large rectangles, on and off the grid's cells, far-off ones included: the list
// ends with the same areas as the plain definition gives, and no two of them touch.
TEST(RectListTest, MergedAreasMatchThePlainDefinition) {
    std::mt19937 random(36);
    for (const int spread : {60, 400, 3000}) {
        std::uniform_int_distribution<int> at(-spread, spread);
        std::uniform_int_distribution<int> size(0, 12);
        std::uniform_int_distribution<int> huge(0, 40);
        std::vector<SRect> rects;
        TRectList list;
        for (int i = 0; i < 1500; ++i) {
            const int x = at(random), y = at(random);
            const int grow = huge(random) == 0 ? spread : 1;
            const SRect r{x, y, x + size(random) * grow, y + size(random) * grow};
            rects.push_back(r);
            MergeRectIntoList(r, list, static_cast<std::uint32_t>(i));
        }
        rects.push_back({-2147483647, 5, -2147483000, 6});
        MergeRectIntoList(rects.back(), list, 0);
        std::vector<SRect> got;
        for (const SRectListNode& node : list) {
            got.push_back(node.rect);
        }
        EXPECT_EQ(got.size(), list.size());
        EXPECT_EQ(Sorted(got), Sorted(ClosureOf(rects))) << "spread " << spread;
        for (std::size_t a = 0; a < got.size(); ++a) {
            for (std::size_t b = a + 1; b < got.size(); ++b) {
                ASSERT_FALSE(RectsTouch(got[a], got[b]));
            }
        }
    }
}

// A page of a million small fills: merging stays near linear (the list used to compare each
// new rectangle with every one before it, which ran for minutes here).
TEST(RectListTest, AMillionSmallFillsMergeQuickly) {
    TRectList list;
    std::uint32_t stamp = 0;
    for (int y = 0; y < 1000; ++y) {
        for (int x = 0; x < 1000; ++x) {
            // Disjoint dots on even rows; odd rows join the row above into bars.
            const int px = x * 3, py = y * 3;
            const SRect dot =
                y % 2 == 0 ? SRect{px, py, px + 1, py + 1} : SRect{px, py - 2, px + 1, py};
            MergeRectIntoList(dot, list, ++stamp);
        }
    }
    ASSERT_EQ(list.size(), 500000u);
    EXPECT_EQ(list.begin()->rect, (SRect{2997, 2994, 2998, 2997}));
    MergeRectIntoList({0, 0, 3000, 3000}, list, ++stamp);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.begin()->rect, (SRect{0, 0, 3000, 3000}));
}

} // namespace
} // namespace Vantrel::Common
