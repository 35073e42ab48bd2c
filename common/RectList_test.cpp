#include "common/RectList.h"

#include <gtest/gtest.h>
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

} // namespace
} // namespace Vantrel::Common
