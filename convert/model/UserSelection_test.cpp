/*
 * Checks which items a user selection marks, mostly by way of SelectWholePage while a scope is
 * alive. ThreeLinePage supplies page 2 with three visible lines and one empty item, and Marks
 * turns the outcome into a short string for comparison. A second test covers the state without a
 * scope, nested scopes and the list of pages.
 */
#include "convert/model/UserSelection.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/SelectWholePage.h"
#include "convert/model/testing/TestPage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

// A page of three items stacked at y 10..20, 110..120 and 210..220, x 50..150, and one empty
// item over all of them.
struct ThreeLinePage {
    // `page` is declared before `content`, so it is already built when its address is passed here.
    ThreeLinePage() : content(2.0, 1.0, 1.0, 1.0, 1.0, nullptr, 0, &page) {
        page.pageNumber = 2;
        S_FixedPosSize_TextItem* last = nullptr;
        for (int i = 0; i < 4; ++i) {
            const float top = i < 3 ? 10.0F + 100.0F * static_cast<float>(i) : 0.0F;
            const float bottom = i < 3 ? top + 10.0F : 400.0F;
            // The bottom edge goes in second and the top edge last.
            S_FixedPosSize_TextItem* item = content.NewItem(50.0F, bottom, 150.0F, top);
            item->empty = i < 3 ? 0 : 1;
            if (last == nullptr) {
                content.items = item;
            } else {
                last->next = item;
                item->prev = last;
            }
            last = item;
            items.push_back(item);
        }
    }
    // One digit per item in creation order, then "w" if the content is marked as a whole page.
    // "1110w" means three lines taken, the empty item left out and the page flag set.
    [[nodiscard]] std::string Marks() const {
        std::string marks;
        for (const S_FixedPosSize_TextItem* item : items) {
            marks += item->selected != 0 ? '1' : '0';
        }
        return marks + (content.wholePage != 0 ? "w" : "");
    }
    Vantrel::Testing::TestPage page;
    S_FixedPosSize_PageContent content;
    std::vector<S_FixedPosSize_TextItem*> items;
};

S_SelectedArea Rect(std::int32_t page, double left, double top, double right, double bottom) {
    // `false` has to be given, because an area counts as a whole page by default.
    return {page, false, S_PageRect{left, top, right, bottom}};
}

TEST(UserSelectionTest, SelectWholePageKeepsOnlyWhatTheScopedAreasTake) {
    struct Case {
        const char* name;
        std::vector<S_SelectedArea> areas;
        const char* marks;
    };
    // The lines lie at y 10 to 20, 110 to 120 and 210 to 220. A band from 100 to 130 meets only
    // the second, while a rectangle from 5 to 115 cuts into the first two, and partial overlap is
    // enough. The rectangle starting at x 150 only touches the items' right edge, so it takes
    // nothing.
    const std::vector<Case> cases = {
        {"whole page", {{2, true, {}}}, "1110w"},
        {"band over the middle line", {Rect(2, -30000, 100, 30000, 130)}, "0100"},
        {"rectangle over two lines", {Rect(2, 40, 5, 60, 115)}, "1100"},
        {"corners in either order", {Rect(2, 60, 115, 40, 5)}, "1100"},
        {"touching edge only", {Rect(2, 150, 0, 300, 400)}, "0000"},
        {"another page's area", {Rect(3, 0, 0, 1000, 1000)}, "0000"},
        {"not finite", {Rect(2, 0, 0, std::nan(""), 1000)}, "0000"},
        {"two rectangles", {Rect(2, 0, 0, 100, 15), Rect(2, 0, 205, 100, 215)}, "1010"},
    };
    for (const Case& c : cases) {
        ThreeLinePage page;
        {
            // The scope borrows `c.areas`, which outlives it. The marks are stored in the items,
            // so they can be read after the scope has ended.
            const ScopedUserSelection scope(c.areas);
            SelectWholePage(page.content);
        }
        EXPECT_EQ(page.Marks(), c.marks) << c.name;
    }
}

TEST(UserSelectionTest, WithoutAScopeEveryNonEmptyItemIsSelectedAndScopesNest) {
    ThreeLinePage page;
    EXPECT_EQ(ActiveUserSelection(), nullptr);
    SelectWholePage(page.content);
    EXPECT_EQ(page.Marks(), "1110w");
    // Reaches down to y 15, so it meets the first line only.
    const std::vector<S_SelectedArea> outer = {Rect(2, 0, 0, 1000, 15)};
    const std::vector<S_SelectedArea> inner = {{2, true, {}}};
    {
        const ScopedUserSelection first(outer);
        {
            const ScopedUserSelection second(inner);
            SelectWholePage(page.content);
            // The inner areas replace the outer ones instead of being narrowed by them.
            EXPECT_EQ(page.Marks(), "1110w");
        }
        SelectWholePage(page.content);
        // The outer areas are back in force, and the new run also clears the page flag that the
        // inner one set.
        EXPECT_EQ(page.Marks(), "1000");
    }
    EXPECT_EQ(ActiveUserSelection(), nullptr);
    EXPECT_EQ(PagesOfAreas(std::vector<S_SelectedArea>{
                  Rect(5, 0, 0, 1, 1), {2, true, {}}, Rect(5, 2, 2, 3, 3)}),
              (std::vector<std::int32_t>{2, 5}));
}

} // namespace

} // namespace Vantrel::QST
