/*
 * Exercises the histogram through its free functions: how samples accumulate, how the span follows
 * the inserts, how nearest lookups settle ties and how the index arrays keep up with changes.
 * Expected values are worked out by hand from small key sets, and both lookup routes, the one over
 * the map and the one over the arrays, are covered.
 */
#include "convert/layout/PositionHistogram.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace Vantrel::QST {

namespace {

// A sample stands for a single item whose width fills its extent, so a bin with just one such item
// has density 1.
HistogramBin Sample(std::int32_t key,
                    std::int32_t left,
                    std::int32_t right,
                    double size = 10.0,
                    std::int32_t font = 0,
                    std::uint8_t number = 0) {
    return {.key = key,
            .count = 1,
            .minExtent = left,
            .maxExtent = right,
            .sum = right - left,
            .size = size,
            .commonFont = font,
            .numberFlag = number};
}

std::vector<std::int32_t> Keys(const PositionHistogram& histogram) {
    std::vector<std::int32_t> keys;
    for (const auto& [key, bin] : histogram.bins) {
        // Also checks on every listing that a bin's own key agrees with its map key.
        EXPECT_EQ(bin.key, key);
        keys.push_back(key);
    }
    return keys;
}

// Key 100 receives extents 10 to 50, 60 to 100 and 5 to 20. They widen to 5 to 100 while the
// widths add up to 95, so the gap between 50 and 60 is made up by the overlap and the density is
// exactly 1.
TEST(PositionHistogramTest, InsertAccumulatesEqualKeysAndKeepsKeyOrder) {
    PositionHistogram histogram;
    HistogramInsert(histogram, Sample(100, 10, 50, 10.0, 7));
    HistogramInsert(histogram, Sample(80, 0, 20, 12.0, 7));
    HistogramInsert(histogram, Sample(100, 60, 100, 14.0, 7, 1));
    HistogramInsert(histogram, Sample(120, 0, 10, 8.0, 3));
    HistogramInsert(histogram, Sample(100, 5, 20, 6.0, 9));
    EXPECT_EQ(Keys(histogram), (std::vector<std::int32_t>{80, 100, 120}));
    EXPECT_EQ(histogram.BinCount(), 3U);
    EXPECT_EQ(histogram.minKey, 80);
    EXPECT_EQ(histogram.maxKey, 120);

    const HistogramBin& bin = histogram.bins.at(100);
    EXPECT_EQ(bin.count, 3);
    EXPECT_EQ(bin.sum, 40 + 40 + 15);
    EXPECT_EQ(bin.minExtent, 5);
    EXPECT_EQ(bin.maxExtent, 100);
    EXPECT_EQ(bin.numberFlag, 1);
    // Not weighted: ((10 + 14) / 2 + 6) / 2.
    EXPECT_DOUBLE_EQ(bin.size, 9.0);
    EXPECT_EQ(bin.commonFont, 0) << "fonts 7, 7, 9 are not shared";
    EXPECT_DOUBLE_EQ(bin.density, 95.0 / 95.0);
    EXPECT_EQ(histogram.bins.at(80).commonFont, 7);
    EXPECT_EQ(bin.marked, 0);
    EXPECT_EQ(bin.group, -1);
}

// The first insert puts both ends at 50, 70 raises the maximum and -30 lowers the minimum, which
// gives 70 - (-30) = 100.
TEST(PositionHistogramTest, SpanFollowsInsertionsAtTheEnds) {
    PositionHistogram histogram;
    HistogramInsert(histogram, Sample(50, 0, 1));
    EXPECT_EQ(histogram.Span(), 0);
    HistogramInsert(histogram, Sample(70, 0, 1));
    HistogramInsert(histogram, Sample(60, 0, 1)); // in between: neither end moves
    HistogramInsert(histogram, Sample(-30, 0, 1));
    EXPECT_EQ(histogram.minKey, -30);
    EXPECT_EQ(histogram.maxKey, 70);
    EXPECT_EQ(histogram.Span(), 100);
}

TEST(PositionHistogramTest, FindNearestGoesLowOnTies) {
    PositionHistogram histogram;
    EXPECT_EQ(HistogramFindNearest(histogram, 5), nullptr);
    for (std::int32_t key : {10, 20, 40}) {
        HistogramInsert(histogram, Sample(key, 0, 1));
    }
    struct Case {
        std::int32_t key;
        std::int32_t nearest;
    };
    // 15 is 5 away from both 10 and 20, and 30 is 10 away from both 20 and 40; each goes to the
    // lower bin, while one step further reaches the upper. The two extreme keys lie outside all
    // bins, where the end bin is returned without computing a distance.
    const Case cases[] = {{-5, 10},
                          {10, 10},
                          {14, 10},
                          {15, 10},
                          {16, 20},
                          {30, 20},
                          {31, 40},
                          {40, 40},
                          {99, 40},
                          {std::numeric_limits<std::int32_t>::min(), 10},
                          {std::numeric_limits<std::int32_t>::max(), 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(HistogramFindNearest(histogram, c.key), nullptr);
        EXPECT_EQ(HistogramFindNearest(histogram, c.key)->key, c.nearest);
    }
}

TEST(PositionHistogramTest, NearestIndexWithAndWithoutNumbers) {
    PositionHistogram histogram;
    EXPECT_EQ(HistogramNearestIndex(histogram, 0, false), -1) << "empty";
    // Keys 10, 20 (number), 30, 40 (number), 50.
    for (std::int32_t key : {10, 20, 30, 40, 50}) {
        HistogramInsert(histogram, Sample(key, 0, 1, 10.0, 0, key == 20 || key == 40 ? 1 : 0));
    }
    struct Case {
        std::int32_t key;
        bool numbersOnly;
        std::int32_t index;
    };
    // The index always counts all bins, also when only number bins compete. Key 12 is nearest to
    // 10 at index 0, but with numbers only it gives 1, the bin of 20. Key 30 then ties between 20
    // and 40 and gives 1, and 31 gives 3.
    const Case cases[] = {
        {0, false, 0}, {25, false, 1}, {26, false, 2}, {50, false, 4}, {90, false, 4},
        {0, true, 1},  {30, true, 1},  {31, true, 3},  {12, true, 1},  {90, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << (c.numbersOnly ? " numbers" : ""));
        EXPECT_EQ(HistogramNearestIndex(histogram, c.key, c.numbersOnly), c.index);
    }
    EXPECT_EQ(HistogramKeyAt(histogram, 3), 40);
    EXPECT_EQ(HistogramKeyAt(histogram, 5), std::nullopt);

    PositionHistogram words;
    HistogramInsert(words, Sample(10, 0, 1));
    EXPECT_EQ(HistogramNearestIndex(words, 10, true), -1) << "no bin carries a number";
    // The lookup before has built the arrays, so this insert must invalidate them. The new bin
    // sorts in front of 10 and therefore has index 0.
    HistogramInsert(words, Sample(5, 0, 1, 10.0, 0, 1));
    EXPECT_EQ(HistogramNearestIndex(words, 10, true), 0) << "the arrays follow a change";
}

TEST(PositionHistogramTest, CopyRemoveAndFree) {
    PositionHistogram source;
    HistogramInsert(source, Sample(10, 0, 4));
    HistogramInsert(source, Sample(30, 2, 9, 10.0, 0, 1));
    PositionHistogram target;
    // The target already has a bin at 30, so the copy covers both paths: 10 becomes a new bin,
    // while 30 accumulates extents 1 to 3 and 2 to 9 into 1 to 9 and takes over the number flag.
    HistogramInsert(target, Sample(30, 1, 3));
    HistogramCopyInto(source, target);
    EXPECT_EQ(Keys(target), (std::vector<std::int32_t>{10, 30}));
    EXPECT_EQ(target.bins.at(30).count, 2);
    EXPECT_EQ(target.bins.at(30).minExtent, 1);
    EXPECT_EQ(target.bins.at(30).maxExtent, 9);
    EXPECT_EQ(target.bins.at(30).numberFlag, 1);

    EXPECT_TRUE(HistogramRemoveBin(target, 10));
    EXPECT_FALSE(HistogramRemoveBin(target, 10));
    // Only 30 is left, so its index has moved from 1 to 0. This also fills the arrays, which lets
    // the last check show that freeing empties them.
    EXPECT_EQ(HistogramNearestIndex(target, 0, false), 0);
    HistogramFree(target);
    EXPECT_EQ(target.BinCount(), 0U);
    EXPECT_EQ(HistogramNearestIndex(target, 0, false), -1);
}

} // namespace

} // namespace Vantrel::QST
