/*
 * Checks the page-range functions against tables of named cases, each pairing a choice with the
 * pages it must give and with whether an error must come along. Two helpers build the choices, and
 * a loop runs each table through the function under test. GetPageList and GetExtractPageList get
 * separate tables because the same text gives different orders: "9-4" ascends in the first and
 * descends in the second.
 */
#include "app/edit/PageRangeChoice.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

// The error field says only whether a reason must be present; its wording is checked apart from
// the tables. The name is printed when a case fails.
struct RangeCase {
    const char* name;
    S_PageRangeChoice choice;
    std::vector<int> pages;
    bool error;
};

// The remaining fields keep their defaults, since a typed list depends on its text and the page
// count alone.
S_PageRangeChoice Specific(const char16_t* text, int pageCount) {
    S_PageRangeChoice choice;
    choice.mode = PageRangeMode::Specific;
    choice.text = text;
    choice.pageCount = pageCount;
    return choice;
}

// Leaves currentPage at 1, so a test of the current page sets it afterwards.
S_PageRangeChoice Ranged(PageRangeMode mode, PageParity parity, int from, int to, int count) {
    S_PageRangeChoice choice;
    choice.mode = mode;
    choice.parity = parity;
    choice.from = from;
    choice.to = to;
    choice.pageCount = count;
    return choice;
}

TEST(PageRangeChoiceTest, ChoicesGiveTheirPagesOrAReason) {
    // An empty page list is expected in two situations: with an error when the choice cannot be
    // used, and without one when it is valid but matches nothing, as for the even pages of a
    // one-page document.
    const RangeCase cases[] = {
        {"list with a range", Specific(u"1,3,6-10", 12), {1, 3, 6, 7, 8, 9, 10}, false},
        {"repeats sorted once", Specific(u"5,3,3", 12), {3, 5}, false},
        {"range written backwards", Specific(u"3-1", 12), {1, 2, 3}, false},
        {"range 9-4", Specific(u"9-4", 12), {4, 5, 6, 7, 8, 9}, false},
        {"the last page alone", Specific(u"7", 7), {7}, false},
        {"a range ending on the last page", Specific(u"6-7", 7), {6, 7}, false},
        {"blanks and empty tokens", Specific(u" 2 , ,4 - 5,", 7), {2, 4, 5}, false},
        // Strict: a token that is not a page of the document makes the list an error, where
        // a lenient reader would quietly keep what came before it.
        {"letters", Specific(u"2,abc,5", 7), {}, true},
        {"page 0", Specific(u"0,4", 7), {}, true},
        {"a range without its start", Specific(u"2,-3", 7), {}, true},
        {"a page past the end", Specific(u"8", 7), {}, true},
        {"a range past the end", Specific(u"4-8", 7), {}, true},
        {"a number too long to be a page", Specific(u"99999999999999999999", 7), {}, true},
        {"a sign", Specific(u"+3", 7), {}, true},
        {"two minus signs", Specific(u"1-2-3", 7), {}, true},
        {"nothing typed", Specific(u"", 7), {}, true},
        {"only commas", Specific(u",,", 7), {}, true},
        {"from-to past the end", Ranged(PageRangeMode::FromTo, PageParity::All, 3, 9, 7), {}, true},
        {"from-to even",
         Ranged(PageRangeMode::FromTo, PageParity::Even, 2, 6, 7),
         {2, 4, 6},
         false},
        {"from-to swapped",
         Ranged(PageRangeMode::FromTo, PageParity::All, 5, 3, 7),
         {3, 4, 5},
         false},
        {"all odd, one page",
         Ranged(PageRangeMode::AllPages, PageParity::Odd, 1, 1, 1),
         {1},
         false},
        {"all even, one page",
         Ranged(PageRangeMode::AllPages, PageParity::Even, 1, 1, 1),
         {},
         false},
        {"all pages", Ranged(PageRangeMode::AllPages, PageParity::All, 1, 1, 3), {1, 2, 3}, false},
        {"last page", Ranged(PageRangeMode::LastPage, PageParity::Odd, 1, 1, 5), {5}, false},
    };
    for (const RangeCase& test : cases) {
        const S_PageList list = GetPageList(test.choice);
        // Pages and error are compared in every case, so a refused list must not hand back the
        // pages read before the bad token: "2,abc,5" gives nothing, not {2}.
        EXPECT_EQ(list.pages, test.pages) << test.name;
        EXPECT_EQ(!list.error.empty(), test.error) << test.name;
    }
    // The reason names the token the user typed.
    const S_PageList bad = GetPageList(Specific(u"2,abc,5", 7));
    // The quotes belong to the search, so the reason must show the bad token by itself and not
    // merely repeat the whole list.
    EXPECT_NE(bad.error.find(u"\"abc\""), std::u16string::npos);
}

TEST(PageRangeChoiceTest, TheCurrentPageIgnoresTheParity) {
    S_PageRangeChoice choice = Ranged(PageRangeMode::CurrentPage, PageParity::Even, 1, 1, 5);
    // Page 3 is odd while the parity asks for even pages, and it must still be returned. Page 6
    // below lies past the five pages and must give a reason.
    choice.currentPage = 3;
    EXPECT_EQ(GetPageList(choice).pages, std::vector<int>{3});
    choice.currentPage = 6;
    EXPECT_FALSE(GetPageList(choice).error.empty());
}

TEST(PageRangeChoiceTest, ExtractKeepsTheOrderGivenAndSplitsBySection) {
    // Order, direction and repeats are what is tested here. The from-to case also combines a
    // parity with a downward range: 7 to 2 keeps 7, 5 and 3.
    const RangeCase cases[] = {
        {"typed order", Specific(u"5,2-3", 7), {5, 2, 3}, false},
        {"a range typed backwards runs backwards", Specific(u"9-4", 12), {9, 8, 7, 6, 5, 4}, false},
        {"repeats stay", Specific(u"2,2", 7), {2, 2}, false},
        {"from-to downwards",
         Ranged(PageRangeMode::FromTo, PageParity::Odd, 7, 2, 7),
         {7, 5, 3},
         false},
        {"all pages", Ranged(PageRangeMode::AllPages, PageParity::Even, 1, 1, 5), {2, 4}, false},
        {"a bad token", Specific(u"1,x", 7), {}, true},
    };
    for (const RangeCase& test : cases) {
        const S_PageList list = GetExtractPageList(test.choice);
        EXPECT_EQ(list.pages, test.pages) << test.name;
        EXPECT_EQ(!list.error.empty(), test.error) << test.name;
    }
    // The blank after the comma must not matter, and the single page forms a section of its own.
    const S_PageSections sections = GetSectionList(Specific(u"1-3, 7", 7));
    EXPECT_EQ(sections.sections, (std::vector<std::vector<int>>{{1, 2, 3}, {7}}));
    // The valid first token does not save the list; the error names only the token that failed.
    EXPECT_NE(GetSectionList(Specific(u"1-3,8", 7)).error.find(u"\"8\""), std::u16string::npos);
}

} // namespace
} // namespace Vantrel::QST
