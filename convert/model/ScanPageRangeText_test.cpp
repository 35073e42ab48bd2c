/*
 * Runs the page-range scanner over short texts and compares the pairs it reports with expected
 * lists, so both the values and their order count. The cases cover open, reversed and chained
 * ranges, saturation and characters outside the usual syntax.
 */
#include "convert/model/ScanPageRangeText.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace Vantrel::QST {

namespace {

using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;

Ranges Scan(std::string_view text) {
    Ranges ranges;
    ScanPageRangeText(
        text, [&](std::int64_t first, std::int64_t last) { ranges.emplace_back(first, last); });
    return ranges;
}

TEST(ScanPageRangeTextTest, NamesRangesAndSinglePagesInOrder) {
    struct Case {
        const char* name;
        std::string_view text;
        Ranges ranges;
    };
    // In "2--6" the second hyphen finds no pending number, so the open start 2 survives and 6
    // closes it. The text with a NUL is given its length of 3, because a view built from a plain
    // literal would stop before the 8.
    const Case cases[] = {
        {"RangeAndSingle", "1-3, 5", {{1, 3}, {5, 5}}},
        {"BlanksInsideNumbers", "1 2- 1 5", {{12, 15}}},
        {"Reversed", "9-4", {{9, 4}}},
        {"OpenAtEnd", "3-", {}},
        {"OpenAtEndAfterOthers", "1,3-", {{1, 1}}},
        {"SecondHyphen", "1-3-5", {{1, 3}, {3, 5}}},
        {"DoubleHyphen", "2--6", {{2, 6}}},
        {"SeparatorsWithoutNumbers", ",,;x-", {}},
        {"Saturates",
         "123456789012345678901234567890",
         {{kMaxPageRangeNumber, kMaxPageRangeNumber}}},
        {"EndsAtNul",
         std::string_view("7\0"
                          "8",
                          3),
         {{7, 7}}},
        {"HighBytes",
         "\xff"
         "4\x80",
         {{4, 4}}},
        {"Empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Scan(c.text), c.ranges);
    }
}

} // namespace

} // namespace Vantrel::QST
