#include "app/view/C_ViewSelection.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

using Kind = C_ViewSelection::Kind;

// The areas as "page:w" for whole pages and "page:l,t,r,b" for the others.
std::vector<std::string> Describe(const C_ViewSelection& selection) {
    std::vector<std::string> out;
    for (const S_SelectedArea& area : selection.Areas()) {
        std::string text = std::to_string(area.pageNumber) + ":";
        if (area.wholePage) {
            text += "w";
        } else {
            text += std::to_string(static_cast<int>(area.rect.left)) + "," +
                    std::to_string(static_cast<int>(area.rect.top)) + "," +
                    std::to_string(static_cast<int>(area.rect.right)) + "," +
                    std::to_string(static_cast<int>(area.rect.bottom));
        }
        out.push_back(text);
    }
    return out;
}

TEST(ViewSelectionTest, AreasKeepOnlyWhatNoOtherAreaOfThePageHolds) {
    C_ViewSelection selection;
    // Corners in either order; a rectangle without width or height adds nothing.
    EXPECT_TRUE(selection.AddArea(2, Kind::Rectangle, {300, 400, 100, 200}));
    EXPECT_FALSE(selection.AddArea(2, Kind::Rectangle, {50, 50, 50, 90}));
    // Inside the first: dropped.
    EXPECT_FALSE(selection.AddArea(2, Kind::Rectangle, {150, 250, 200, 300}));
    // The same place on another page is kept.
    EXPECT_TRUE(selection.AddArea(3, Kind::Rectangle, {150, 250, 200, 300}));
    // A band takes the page across: it holds the first rectangle, which goes.
    EXPECT_TRUE(selection.AddArea(2, Kind::Band, {120, 150, 130, 450}));
    EXPECT_EQ(Describe(selection),
              (std::vector<std::string>{"3:150,250,200,300", "2:-30000,150,30000,450"}));
    // A click makes a band of no height (the line under it); a page outside the document none.
    EXPECT_TRUE(selection.AddArea(4, Kind::Band, {10, 70, 10, 70}));
    EXPECT_FALSE(selection.AddArea(0, Kind::Band, {10, 70, 10, 90}));
    selection.SelectWholePage(2, 5);
    selection.SelectWholePage(9, 5);
    EXPECT_EQ(Describe(selection),
              (std::vector<std::string>{"3:150,250,200,300", "4:-30000,70,30000,70", "2:w"}));
    EXPECT_FALSE(selection.AddArea(2, Kind::Rectangle, {0, 0, 10, 10}));
    EXPECT_EQ(selection.Pages(), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_TRUE(selection.HasPage(4));
    EXPECT_FALSE(selection.HasPage(5));
}

TEST(ViewSelectionTest, PagesAndRangesSelectWholePagesOfTheirFilter) {
    struct Case {
        const char* range;
        std::int32_t filter;
        bool selects;
        std::vector<std::int32_t> pages;
    };
    const Case cases[] = {
        {"1-3, 5", 0, true, {1, 2, 3, 5}},
        {"5, 1-3, 2", 0, true, {1, 2, 3, 5}},
        {"1-6", 1, true, {1, 3, 5}},
        {"1-6", 2, true, {2, 4, 6}},
        {"4-100", 0, true, {4, 5, 6}},
        {"7-9", 0, false, {}},
        {"abc", 0, false, {}},
        {"", 0, false, {}},
    };
    for (const Case& c : cases) {
        C_ViewSelection selection;
        selection.AddArea(1, Kind::Rectangle, {0, 0, 10, 10});
        EXPECT_EQ(selection.SelectPageRange(c.range, c.filter, 6), c.selects) << c.range;
        EXPECT_EQ(selection.Pages(), c.pages) << c.range;
    }
    C_ViewSelection selection;
    selection.SelectFilteredPages(2, 5);
    EXPECT_EQ(selection.Pages(), (std::vector<std::int32_t>{2, 4}));
    selection.SelectAllPages(3);
    EXPECT_EQ(Describe(selection), (std::vector<std::string>{"1:w", "2:w", "3:w"}));
}

} // namespace

} // namespace Vantrel::QST
