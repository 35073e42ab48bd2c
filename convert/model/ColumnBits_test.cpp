/*
 * Runs each column range through setting, clearing and moving, then reads back every column of the
 * rows, so that a mask one bit too wide or too narrow fails.
 */
#include "convert/model/ColumnBits.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

// Ranges inside one word, ending or starting on a word's edge, and over several words.
TEST(ColumnBitsTest, RangesSetAndClearExactlyTheirColumns) {
    struct Case {
        const char* name;
        std::int32_t first;
        std::int32_t last;
    };
    // 62 to 65 takes bits 62 and 63 of word 0 and bits 0 and 1 of word 1; 10 to 150 also covers a
    // whole middle word.
    constexpr Case kCases[] = {
        {"OneColumn", 5, 5},     {"FirstColumn", 0, 0},    {"WholeFirstWord", 0, 63},
        {"LastOfAWord", 63, 63}, {"AcrossAnEdge", 62, 65}, {"FirstOfAWord", 64, 64},
        {"ThreeWords", 10, 150}, {"EveryColumn", 0, 199},  {"LastColumn", 199, 199},
    };
    // 200 columns need four words, the last only partly used.
    constexpr std::int32_t kColumns = 200;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Rows to be set start as zeros and rows to be cleared as ones, so a stray change outside
        // the range shows.
        std::vector<std::uint64_t> set(ColumnWords(kColumns), 0);
        std::vector<std::uint64_t> cleared(ColumnWords(kColumns), ~std::uint64_t{0});
        std::vector<std::uint64_t> from(ColumnWords(kColumns), 0);
        std::vector<std::uint64_t> moved(ColumnWords(kColumns), ~std::uint64_t{0});
        SetColumns(set, c.first, c.last);
        ClearColumns(cleared, c.first, c.last);
        MoveColumns(from, moved, c.first, c.last);
        for (std::int32_t column = 0; column < kColumns; ++column) {
            const bool inside = column >= c.first && column <= c.last;
            ASSERT_EQ(HasColumn(set, column), inside) << column;
            ASSERT_EQ(HasColumn(cleared, column), !inside) << column;
            ASSERT_EQ(HasColumn(from, column), inside) << column;
            ASSERT_EQ(HasColumn(moved, column), !inside) << column;
        }
        EXPECT_TRUE(AnyColumn(set));
    }
    // The word count rounds up: 64 columns fit one word, and the 65th needs a second.
    EXPECT_EQ(ColumnWords(0), 0U);
    EXPECT_EQ(ColumnWords(64), 1U);
    EXPECT_EQ(ColumnWords(65), 2U);
    EXPECT_FALSE(AnyColumn(std::vector<std::uint64_t>(3, 0)));
}

} // namespace

} // namespace Vantrel::QST
