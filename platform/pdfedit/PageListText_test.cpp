/*
 * Runs the list parser over good and bad texts in a table, with the page count set to 5, then
 * tries the page limit from both sides.
 */
#include "platform/pdfedit/PageListText.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::PdfEdit {
namespace {

TEST(PageListTextTest, ListsAndRanges) {
    struct Case {
        const char* name;
        std::u16string_view text;
        std::optional<std::vector<int>> expected;
    };
    const Case cases[] = {
        {"One", u"3", std::vector<int>{3}},
        {"ListInOrder", u"1,3-5,2", std::vector<int>{1, 3, 4, 5, 2}},
        {"Descending", u"5-3", std::vector<int>{5, 4, 3}},
        {"Repeats", u"2,2", std::vector<int>{2, 2}},
        {"Empty", u"", std::nullopt},
        {"Blank", u"1, 2", std::nullopt},
        {"PastTheEnd", u"1-6", std::nullopt},
        {"Zero", u"0", std::nullopt},
        {"TrailingComma", u"1,", std::nullopt},
        {"Huge", u"99999999999999999999", std::nullopt},
        {"OpenRange", u"2-", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With 5 pages, 1-6 fails on its end, and Huge stops at its first digit, as 9 is already
        // past 5. None of the rows comes near the limit of 100.
        EXPECT_EQ(ParsePageListText(c.text, 5, 100), c.expected);
    }
}

TEST(PageListTextTest, BoundIsAtItsValue) {
    // Each 1-5 adds five pages, so two of them fill the limit of 10 exactly; one more entry
    // exceeds it, even though its page is a repeat.
    EXPECT_TRUE(ParsePageListText(u"1-5,1-5", 5, 10));
    EXPECT_FALSE(ParsePageListText(u"1-5,1-5,1", 5, 10));
}

} // namespace
} // namespace Vantrel::Platform::PdfEdit
