/*
 * Lays out small tables, runs BaselinePass and then FindColumnBoundaries, and checks the results
 * through the boundary nearest to each item. ColumnsCollide is also tested alone, on histograms
 * filled by hand. BaselinePass has to come first, since FindColumnBoundaries returns at once
 * without a line histogram.
 */
#include "convert/layout/FindColumnBoundaries.h"

#include "convert/layout/AlignmentHistograms.h"
#include "convert/layout/BaselinePass.h"
#include "convert/layout/PageHistograms.h"
#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddSelectedItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TableRows;

// Uses the same centre and number flag as ColumnsCollide, so two items with equal indexes here
// share a boundary there too. The indexes follow the order of the items passed in.
std::vector<std::int32_t> BoundaryIndexes(const S_FixedPosSize_PageContent& page,
                                          const std::vector<S_FixedPosSize_TextItem*>& items) {
    std::vector<std::int32_t> indexes;
    for (const S_FixedPosSize_TextItem* item : items) {
        const AlignmentHistograms* group = AlignmentHistogramsOf(page, item->lineGroup);
        EXPECT_NE(group, nullptr);
        // EXPECT_NE does not stop the test, so a missing group must yield -1 here instead of being
        // dereferenced.
        indexes.push_back(
            group == nullptr
                ? -1
                : HistogramNearestIndex(*group->left,
                                        static_cast<std::int32_t>((item->left + item->inkEnd) / 2),
                                        item->isNumber != 0));
    }
    return indexes;
}

TEST(FindColumnBoundariesTest, OneBoundaryPerTableColumn) {
    S_FixedPosSize_PageContent page = MakePageContent();
    const auto items = AddSelectedItems(page, TableRows({{u"Alpha", u"Beta", u"Gamma"},
                                                         {u"Delta", u"Epsilon", u"Zeta"},
                                                         {u"Eta", u"Theta", u"Iota"},
                                                         {u"Kappa", u"Lambda", u"Mu"}},
                                                        {10.0F, 150.0F, 300.0F}, 100.0F));
    BaselinePass(page);
    FindColumnBoundaries(page);
    EXPECT_EQ(AlignmentHistogramsOf(page, 0)->left->BinCount(), 3U);
    // The items come row by row, so each run of three indexes is one table row and must read 0, 1,
    // 2.
    EXPECT_EQ(BoundaryIndexes(page, items),
              (std::vector<std::int32_t>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
}

TEST(FindColumnBoundariesTest, CloseColumnsAreKeptApartByLooseningTheTolerance) {
    // Four columns, two of them only 40 units apart in a table 400 wide: at the first tolerance
    // (400 / 4 = 100) they would share a boundary.
    S_FixedPosSize_PageContent page = MakePageContent();
    const auto items = AddSelectedItems(
        page, TableRows({{u"Aa", u"Bb", u"Cc", u"Dd"}, {u"Ee", u"Ff", u"Gg", u"Hh"}},
                        {10.0F, 50.0F, 250.0F, 400.0F}, 100.0F));
    BaselinePass(page);
    FindColumnBoundaries(page);
    const auto indexes = BoundaryIndexes(page, items);
    // Items 0 to 3 are the first row and 4 to 7 the second. The close columns must differ within a
    // row, and each must keep its boundary in the next row. Exact indexes are not checked, only
    // which ones are equal and how they are ordered.
    EXPECT_NE(indexes[0], indexes[1]);
    EXPECT_EQ(indexes[0], indexes[4]);
    EXPECT_EQ(indexes[1], indexes[5]);
    EXPECT_LT(indexes[1], indexes[2]);
    EXPECT_LT(indexes[2], indexes[3]);
}

TEST(FindColumnBoundariesTest, ColumnsCollideWhenTwoItemsOfALineShareABoundary) {
    // The lines are at 100 and 112 and the boundaries at 20 and 160, so a centre below 90 falls to
    // the first boundary.
    PositionHistogram lines;
    for (std::int32_t key : {100, 112}) {
        HistogramInsert(lines, HistogramBin{.key = key, .count = 2});
    }
    PositionHistogram boundaries;
    for (std::int32_t key : {20, 160}) {
        HistogramInsert(boundaries, HistogramBin{.key = key, .count = 1});
    }
    S_FixedPosSize_PageContent page = MakePageContent();
    const auto items = AddSelectedItems(page, {{u"Aa", 10.0F, 100.0F},
                                               {u"Bb", 150.0F, 100.0F},
                                               {u"Cc", 10.0F, 112.0F},
                                               {u"Dd", 40.0F, 112.0F}});
    const std::vector<const S_FixedPosSize_TextItem*> apart(items.begin(), items.begin() + 3);
    const std::vector<const S_FixedPosSize_TextItem*> all(items.begin(), items.end());
    EXPECT_FALSE(ColumnsCollide(lines, boundaries, apart));
    EXPECT_TRUE(ColumnsCollide(lines, boundaries, all));
}

TEST(FindColumnBoundariesTest, APageWithoutItemsHasNoBoundaries) {
    S_FixedPosSize_PageContent page = MakePageContent();
    BaselinePass(page);
    // BaselinePass has left a line histogram without bins, so the call returns on the empty check
    // and not on the null check.
    FindColumnBoundaries(page);
    EXPECT_EQ(AlignmentHistogramsOf(page, 0), nullptr);
    // ASSERT ends the test on null, because the next line dereferences the pointer.
    ASSERT_NE(LineHistogramOf(page), nullptr);
    EXPECT_EQ(LineHistogramOf(page)->BinCount(), 0U);
}

} // namespace

} // namespace Vantrel::QST
