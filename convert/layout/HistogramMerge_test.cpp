/*
 * Checks which histogram bins merge and what a merged bin holds. The table test turns short line
 * descriptions into bins, sets the writer switch for each case and compares the keys left over;
 * the second test follows the fields of one merged pair.
 */
#include "convert/layout/HistogramMerge.h"

#include "convert/layout/PositionHistogram.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

struct Line {
    std::int32_t key;
    std::int32_t count;
    std::int32_t width; // extent from 0
    double size;
};

// Each line becomes a bin reaching from 0 to its width, so the width directly decides whether it
// counts as narrow.
void Fill(PositionHistogram& histogram, const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        HistogramInsert(histogram, HistogramBin{.key = line.key,
                                                .count = line.count,
                                                .minExtent = 0,
                                                .maxExtent = line.width,
                                                .sum = line.width,
                                                .size = line.size});
    }
}

// Also checks that each bin's own key equals its map key, which a merge has to update together.
std::vector<std::int32_t> Keys(const PositionHistogram& histogram) {
    std::vector<std::int32_t> keys;
    for (const auto& [key, bin] : histogram.bins) {
        EXPECT_EQ(bin.key, key);
        keys.push_back(key);
    }
    return keys;
}

TEST(HistogramMergeTest, MergesKeysCloserThanTheTolerance) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::int32_t tolerance;
        bool documentWriter;
        std::vector<std::int32_t> keys;
    };
    // Keys 100 and 102 average to 101; counts 3 and 1 pull 100 and 104 to 404 / 4 = 101. In the
    // chained case 101, now counted twice, lies 2 from 103 and gives 408 / 4 = 102. In the next
    // one 101 lies 3 from 104 and stays, although 102 alone would have been near enough. For -10
    // and -7, -17 / 2 gives -8.
    const Case cases[] = {
        {"baselines 100.4 and 102.9", {{100, 1, 50, 10}, {102, 1, 50, 10}}, 3, false, {101}},
        {"exactly the tolerance apart", {{100, 1, 50, 10}, {103, 1, 50, 10}}, 3, false, {100, 103}},
        {"weighted by count", {{100, 3, 50, 10}, {104, 1, 50, 10}}, 5, false, {101}},
        {"merged bin meets the next",
         {{100, 1, 50, 10}, {102, 1, 50, 10}, {103, 2, 50, 10}},
         3,
         false,
         {102}},
        {"merged bin moves away from the next",
         {{100, 1, 50, 10}, {102, 1, 50, 10}, {104, 2, 50, 10}},
         3,
         false,
         {101, 104}},
        {"negative keys truncate toward zero", {{-10, 1, 50, 10}, {-7, 1, 50, 10}}, 5, false, {-8}},
        {"small fonts narrow the tolerance",
         {{100, 1, 50, 8}, {104, 1, 50, 8}},
         5,
         true,
         {100, 104}},
        {"very small fonts narrow it more",
         {{100, 1, 50, 6}, {103, 1, 50, 12}},
         5,
         true,
         {100, 103}},
        {"8-point lines 4 apart, one narrow", {{100, 1, 50, 8}, {104, 1, 19, 8}}, 5, true, {102}},
        {"8-point lines 4 apart, both wide",
         {{100, 1, 50, 8}, {104, 1, 20, 8}},
         5,
         true,
         {100, 104}},
        {"narrow lines 6 apart stay apart", {{100, 1, 5, 8}, {106, 1, 5, 8}}, 5, true, {100, 106}},
        {"narrow rule only while the writer runs",
         {{100, 1, 50, 8}, {104, 1, 19, 8}},
         3,
         false,
         {100, 104}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so each case has its own switch object, in place before the
        // merge reads the flag.
        const ScopedSwitch writer(g_bDocumentWriterConversion,
                                  static_cast<std::uint8_t>(c.documentWriter ? 1 : 0));
        PositionHistogram histogram;
        Fill(histogram, c.lines);
        HistogramMerge(histogram, c.tolerance);
        EXPECT_EQ(Keys(histogram), c.keys);
    }
}

// Keys 100 and 101 lie within the tolerance of 3, so one bin must remain. The counts differ, 2
// against 1, which tells weighted results from plain ones.
TEST(HistogramMergeTest, MergedBinTakesEverythingCounted) {
    PositionHistogram histogram;
    HistogramInsert(histogram, HistogramBin{.key = 100,
                                            .count = 2,
                                            .minExtent = 10,
                                            .maxExtent = 40,
                                            .sum = 30,
                                            .size = 10,
                                            .commonFont = 4});
    HistogramInsert(histogram, HistogramBin{.key = 101,
                                            .count = 1,
                                            .minExtent = 50,
                                            .maxExtent = 70,
                                            .sum = 20,
                                            .size = 12,
                                            .commonFont = 4,
                                            .numberFlag = 1});
    HistogramMerge(histogram, 3);
    ASSERT_EQ(histogram.BinCount(), 1U);
    const HistogramBin& bin = histogram.bins.begin()->second;
    EXPECT_EQ(bin.key, 100) << "(101 + 2 x 100) / 3";
    EXPECT_EQ(bin.count, 3);
    EXPECT_EQ(bin.sum, 50);
    EXPECT_EQ(bin.minExtent, 10);
    EXPECT_EQ(bin.maxExtent, 70);
    EXPECT_EQ(bin.numberFlag, 1);
    // The plain mean of 10 and 12; weighting by count would give about 10.67.
    EXPECT_DOUBLE_EQ(bin.size, 11.0);
    EXPECT_EQ(bin.commonFont, 4);
    // The summed 50 over the joined extent from 10 to 70, which includes the gap between 40 and
    // 50.
    EXPECT_DOUBLE_EQ(bin.density, 50.0 / 60.0);
    EXPECT_EQ(histogram.minKey, 100) << "merging leaves the span";
    EXPECT_EQ(histogram.maxKey, 101);
}

} // namespace

} // namespace Vantrel::QST
