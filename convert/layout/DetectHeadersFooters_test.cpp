/*
 * Checks which items are marked as header or footer on a page 800 high and 600 wide, with options
 * put in place for each test by a scoped switch. Result builds the items with a mark that the code
 * itself does not write, DetectHeadersFooters runs, and Kinds collects the marks for comparison.
 * The tests cover the bands and the spread along rows, the font size limit, the options that stop
 * the run, and a turned page.
 */
#include "convert/layout/DetectHeadersFooters.h"

#include "convert/layout/testing/LayoutFixture.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/ScopedSwitch.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddSelectedItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TestPage;

struct Line {
    std::int32_t row;
    float baseline;
    // The default size lies well below the limit of 20 used here, so position and row decide
    // unless a test sets a size.
    double fontSize = 10.0;
};

// Result items, one per line, linked as the cell builders link them, on a page 800 high.
std::vector<S_FixedPosSize_TextItem*>
Result(S_FixedPosSize_PageContent& page, TestPage& pageObject, const std::vector<Line>& lines) {
    pageObject.height = 800;
    pageObject.width = 600;
    page.page = &pageObject;
    std::vector<Vantrel::Testing::ItemSpec> specs;
    for (const Line& line : lines) {
        specs.push_back({u"Text", 10.0F, line.baseline});
    }
    auto items = AddSelectedItems(page, specs);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->row = lines[i].row;
        items[i]->meanFontSize = lines[i].fontSize;
        // The value 7 is neither cleared nor a valid kind, so it shows whether the function
        // returned before touching the items.
        items[i]->headerFooter = 7;
    }
    page.result = page.items;
    return items;
}

std::vector<std::int32_t> Kinds(const std::vector<S_FixedPosSize_TextItem*>& items) {
    std::vector<std::int32_t> kinds;
    for (const S_FixedPosSize_TextItem* item : items) {
        kinds.push_back(item->headerFooter);
    }
    return kinds;
}

ConversionOptions HeaderAndFooter() {
    ConversionOptions options;
    options.bHeader = options.bFooter = true;
    // Bands of 36 reach 12 units further, so on a page 800 high headers lie above 48 and footers
    // below 752.
    options.iHeader = options.iFooter = 36;
    options.iMaxHeadFootFontSz = 20;
    return options;
}

TEST(DetectHeadersFootersTest, MarksTheBandsAndTakesThemOutOfTheBody) {
    const ScopedSwitch options(g_conversionOptions, HeaderAndFooter());
    S_FixedPosSize_PageContent page = MakePageContent();
    TestPage pageObject;
    // Header band below 48, footer band beyond 800 - 36 - 12 = 752.
    const auto items = Result(page, pageObject,
                              {{1, 30.0F},
                               {2, 47.0F},
                               {2, 60.0F},
                               {3, 100.0F},
                               {9, 740.0F},
                               {10, 753.0F},
                               {10, 700.0F},
                               {11, 790.0F}});
    // The item at 740 is short of the footer band and its row 9 lies before footer row 10, so it
    // stays in the body. The one at 700 is even higher on the page but shares row 10 with a footer
    // already found.
    DetectHeadersFooters(page);
    // Row 2's second item follows the header row; row 10's second item the footer row.
    EXPECT_EQ(Kinds(items), (std::vector<std::int32_t>{1, 1, 1, 0, 0, 2, 2, 2}));
    EXPECT_EQ(items[0]->selected, 0);
    EXPECT_EQ(items[0]->closed, 1);
    // The item at 100 matches neither band nor row, so its body flags must be untouched.
    EXPECT_EQ(items[3]->selected, 1);
    EXPECT_EQ(items[3]->closed, 0);
}

TEST(DetectHeadersFootersTest, FontSizesFromTheLimitUpAreBody) {
    const ScopedSwitch options(g_conversionOptions, HeaderAndFooter());
    S_FixedPosSize_PageContent page = MakePageContent();
    TestPage pageObject;
    const auto items =
        Result(page, pageObject, {{1, 30.0F, 20.0}, {1, 31.0F, 19.9}, {11, 790.0F, 25.0}});
    DetectHeadersFooters(page);
    // Size 20.0 is not below the limit and 19.9 is. The first item shares row 1 with the header
    // found after it, but the size test also applies to matches by row. Size 25.0 keeps the last
    // item in the body although it lies deep in the footer band.
    EXPECT_EQ(Kinds(items), (std::vector<std::int32_t>{0, 1, 0}));
}

TEST(DetectHeadersFootersTest, OptionsDecideWhetherItRunsAtAll) {
    struct Case {
        const char* name;
        bool header;
        bool footer;
        std::int32_t headerBand;
        std::int32_t footerBand;
        std::vector<std::int32_t> kinds;
    };
    // The first two cases return early and keep the 7. In the others the marks are cleared first,
    // so an item whose kind is switched off ends at 0. In the last case bHeader is set, but a band
    // of 0 still rules headers out.
    const Case cases[] = {
        {"neither", false, false, 36, 36, {7, 7}},
        {"no bands", true, true, 0, 0, {7, 7}},
        {"header only", true, false, 36, 36, {1, 0}},
        {"footer only", false, true, 36, 36, {0, 2}},
        {"footer band only", true, true, 0, 36, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConversionOptions chosen = HeaderAndFooter();
        chosen.bHeader = c.header;
        chosen.bFooter = c.footer;
        chosen.iHeader = c.headerBand;
        chosen.iFooter = c.footerBand;
        // The switch lasts for one pass of the loop, so no case sees the options of another.
        const ScopedSwitch options(g_conversionOptions, chosen);
        S_FixedPosSize_PageContent page = MakePageContent();
        TestPage pageObject;
        const auto items = Result(page, pageObject, {{1, 30.0F}, {11, 790.0F}});
        DetectHeadersFooters(page);
        EXPECT_EQ(Kinds(items), c.kinds);
    }
}

TEST(DetectHeadersFootersTest, FootersFollowTheHeightAsShown) {
    const ScopedSwitch options(g_conversionOptions, HeaderAndFooter());
    S_FixedPosSize_PageContent page = MakePageContent();
    TestPage pageObject;
    const auto items = Result(page, pageObject, {{1, 580.0F}});
    pageObject.rotation = 90; // shown 600 high
    // The turned page is 600 high, so the footer band begins past 600 - 48 = 552 and baseline 580
    // is inside. Measured against 800 it would begin past 752 and the item would stay in the body.
    DetectHeadersFooters(page);
    EXPECT_EQ(items[0]->headerFooter, 2);
}

} // namespace

} // namespace Vantrel::QST
