/*
 * Checks which neighbour a narrow column joins and what holds it back, on small blocks whose
 * remaining left edges are compared after the call.
 */
#include "convert/layout/ReduceColumns.h"

#include "convert/layout/testing/FlowBlockFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

TEST(ReduceColumnsTest, ANarrowColumnJoinsTheNeighbourThatIsAllowed) {
    struct Case {
        const char* name;
        bool ruleOnTheLeft;
        bool pairOnTheRight;
        std::vector<std::int64_t> expectedLefts;
    };
    // Columns 0..3000, 3200..3600 (narrow) and 3700..7000 twips.
    const Case cases[] = {
        {"IntoTheNarrowerNeighbour", false, false, {0, 3700}},
        {"ARuleBlocksTheLeft", true, false, {0, 3200}},
        {"RuleAndPairKeepIt", true, true, {0, 3200, 3700}},
        {"APairAloneOnlyBlocksItsSide", false, true, {0, 3700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vantrel::Testing::FlowBlockFixture block;
        block.Column(0, 3000);
        block.Column(3200, 3600);
        block.Column(3700, 7000);
        (void)block.Item(1, 0, 150, 1);
        (void)block.Item(1, 160, 180, 2);
        (void)block.Item(1, 185, 350, 3);
        // The rule at 3150 lies inside 0..3600 but outside 3200..7000, so it bars the join to the
        // left and leaves the right one open.
        if (c.ruleOnTheLeft) {
            block.context.vRules.push_back({0, 500, 157.5}); // 3150 twips, over the first row
        }
        // The pair counts because the middle column is 400 twips wide, above the 61 needed, and
        // usePairs is true below.
        if (c.pairOnTheRight) {
            block.columns.AddPair(1, 2);
        }

        ReduceColumns(block.context, block.columns, block.items, true);

        EXPECT_EQ(block.Lefts(), c.expectedLefts);
    }
}

TEST(ReduceColumnsTest, WithoutPairsOnlyRulesBlock) {
    Vantrel::Testing::FlowBlockFixture block;
    block.Column(0, 3000);
    block.Column(3200, 3600);
    (void)block.Item(1, 0, 150, 1);
    (void)block.Item(1, 160, 180, 2);
    block.columns.AddPair(0, 1);
    // With usePairs false the pair just added is ignored; no rule stands in the way, so the two
    // columns become one.
    ReduceColumns(block.context, block.columns, block.items, false);
    EXPECT_EQ(block.Lefts(), (std::vector<std::int64_t>{0}));
    // The second item was placed with number 2 and must be renumbered: the one column left is 1 in
    // flowColumn, though its index in columns is 0.
    EXPECT_EQ(block.items[1]->flowColumn, 1);
}

} // namespace

} // namespace Vantrel::QST
