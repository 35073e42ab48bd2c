/*
 * Checks ParsePageRange against a document of ten pages, with lists it must expand in ascending
 * order without repeats and texts it must refuse with UsageError.
 */
#include "tools/qst-probe/ProbePageRange.h"

#include "tools/qst-probe/ProbeVerb.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Vantrel::Probe::ParsePageRange;
using Vantrel::Probe::UsageError;
using Pages = std::vector<std::int32_t>;

TEST(ProbePageRangeTest, ListsAndRanges) {
    struct Case {
        const char* text;
        Pages pages;
    };
    const Case cases[] = {
        {"1", {1}},   {"1-3,5", {1, 2, 3, 5}}, {"5,1-2", {1, 2, 5}},
        {"2-2", {2}}, {"3,3,1-3", {1, 2, 3}},  {"1-10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParsePageRange(c.text, 10), c.pages);
    }
}

TEST(ProbePageRangeTest, RefusesWhatNamesNoPagesOfTheDocument) {
    // The refusals differ in cause: "1," and ",1" have an empty part, 99999999999 does not fit 32
    // bits, and 999999999 fits but lies past page 10.
    const char* cases[] = {"",   "0",  "11", "1-11",  "3-1", "1,",          ",1",
                           "-2", "1-", "a",  "1-2-3", "1 ",  "99999999999", "1-999999999"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(static_cast<void>(ParsePageRange(text, 10)), UsageError);
    }
}

} // namespace
