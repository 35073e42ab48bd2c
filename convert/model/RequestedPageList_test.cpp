/*
 * Runs RequestedPageList over named rows of a request and a page count.
 */
#include "convert/model/RequestedPageList.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

TEST(RequestedPageListTest, KeepsTheAscendingPagesThatExist) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> asked;
        std::int32_t pageCount;
        std::vector<std::int32_t> expected;
    };
    // In {2, 2, 1, 3} the second 2 and the 1 are not past the 2 kept last, but 3 is. {5, 6} keeps
    // nothing, which must not fall back to every page.
    const Case cases[] = {
        {"NoneAskedIsEveryPage", {}, 3, {1, 2, 3}},
        {"EmptyDocument", {}, 0, {}},
        {"OutOfRangeLeftOut", {0, 2, 4, -1}, 3, {2}},
        {"RepeatsAndStepsBackLeftOut", {2, 2, 1, 3}, 3, {2, 3}},
        {"NoneExisting", {5, 6}, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RequestedPageList(c.asked, c.pageCount), c.expected);
    }
}

} // namespace
} // namespace Vantrel::QST
