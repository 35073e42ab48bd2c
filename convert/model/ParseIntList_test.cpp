/*
 * Feeds ParseIntList a table of texts and checks the count it hands back and the values before
 * that count.
 */
#include "convert/model/ParseIntList.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

TEST(ParseIntListTest, ReadsWordsUntilAnEmptyWordOrTheCount) {
    struct Case {
        std::u16string text;
        std::int32_t count;
        std::vector<std::int32_t> values;
    };
    // The lowest int32 is written -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied.
    const Case cases[] = {
        {u"10 20  30", 3, {10, 20}},
        {u"10 20 30", 2, {10, 20}},
        {u"-7 +8 12abc x", 4, {-7, 8, 12, 0}},
        {u"99999999999 -99999999999", 2, {2147483647, -2147483647 - 1}},
        {u"", 3, {}},
        {u" 5", 3, {}},
        {u"1 2", -4, {}},
        {u"1 2 3 4 5 6", 99, {1, 2, 3, 4}}, // never more than the values hold
    };
    for (const Case& c : cases) {
        // Four slots against a count of 99 make the span, not the count, end the last list.
        std::array<std::int32_t, 4> values{};
        std::int32_t count = c.count;
        EXPECT_TRUE(ParseIntList(c.text, count, values));
        ASSERT_EQ(count, static_cast<std::int32_t>(c.values.size()));
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_EQ(values[i], c.values[i]) << i;
        }
    }
}

} // namespace

} // namespace Vantrel::QST
