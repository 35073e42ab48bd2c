/*
 * Checks the column choice against two lines at 100 and 200, through a fixture that adds an item,
 * sets its right edge and asks for its column. The cases go from plain placement to crossings
 * inside and outside the band, the shift on even pages and line counts that make no sense. The
 * crossing counts belong to the fixture's document, so they add up over the calls made on one
 * fixture.
 */
#include "convert/layout/ColumnFromVLines.h"

#include "convert/layout/testing/LayoutFixture.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/testing/TestPage.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddCellItem;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TestPage;

// A document with the custom lines at 100 and 200 (their band at its default, 12 to 12, which
// no item lies in), and a page content of page `pageNumber`.
struct LinesAt100And200 {
    explicit LinesAt100And200(std::int32_t pageNumber = 1) {
        document.excelParams.KVLines = 2;
        document.excelParams.aVLines[0] = 100;
        document.excelParams.aVLines[1] = 200;
        page.pageNumber = pageNumber;
        content.page = &page;
    }
    std::int32_t ColumnOf(std::u16string_view text, float left, float right, float baseline = 100) {
        S_FixedPosSize_TextItem& item = AddCellItem(content, text, left, 1, 1, baseline);
        // The right edge is set by hand so that the case, not the length of the text, decides
        // whether a line is crossed.
        item.right = right;
        return ColumnFromVLines(document, content, item, static_cast<std::int32_t>(baseline));
    }

    Vantrel::Testing::TestDocument document;
    TestPage page;
    S_FixedPosSize_PageContent content = MakePageContent();
};

TEST(ColumnFromVLinesTest, ColumnsBetweenTheLines) {
    struct Case {
        const char* name;
        std::u16string_view text;
        float left;
        float right;
        std::int32_t expected;
    };
    // The number's centre, 210, lies past the line at 200, so it counts as column 1. The words
    // from 190 and 150 cross the same line but stay in column 0, because baseline 100 is outside
    // the default band and no move is considered.
    const Case cases[] = {
        {"LeftOfTheFirstLine", u"word", 50, 70, 0},
        {"BetweenTheLines", u"word", 150, 170, 0},
        {"RightOfTheLastLine", u"word", 250, 270, 1},
        {"NumberCentredRightOfALine", u"1234", 190, 230, 1},
        {"WordStartingLeftOfALine", u"word", 190, 230, 0},
        {"WordMostlyLeftOfTheLine", u"word", 150, 230, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinesAt100And200 grid;
        EXPECT_EQ(grid.ColumnOf(c.text, c.left, c.right), c.expected);
    }
}

TEST(ColumnFromVLinesTest, AWordCrossingOutsideTheBandKeepsItsColumn) {
    LinesAt100And200 grid;
    // The band reaches 30 units above YHLine1, so it begins just past 270 and baseline 100 stays
    // outside.
    grid.document.excelParams.YHLine1 = 300;
    grid.document.excelParams.YHLine2 = 400;
    EXPECT_EQ(grid.ColumnOf(u"word", 190, 230), 0);
    EXPECT_EQ(grid.document.crossCounts[1], 0);
}

TEST(ColumnFromVLinesTest, CrossingsInsideTheBandAreCounted) {
    LinesAt100And200 grid;
    grid.document.excelParams.YHLine1 = 0;
    grid.document.excelParams.YHLine2 = 500;
    // Both words cross the line at 200 and both are counted, since counting comes before the
    // decision to move. The first has 50 units left of the line and 30 right of it and stays; the
    // second has 10 and 60 and moves.
    EXPECT_EQ(grid.ColumnOf(u"word", 150, 230), 0);
    EXPECT_EQ(grid.ColumnOf(u"word", 190, 260), 1);
    EXPECT_EQ(grid.document.crossCounts[1], 2);
    const ScopedSwitch split(g_iVLinesSplit, std::int32_t{1});
    EXPECT_EQ(grid.ColumnOf(u"word", 190, 260), 0) << "a split conversion cuts instead";
    // Split mode returns before the count, so the total is still 2.
    EXPECT_EQ(grid.document.crossCounts[1], 2);
}

TEST(ColumnFromVLinesTest, EvenPagesShiftTheLines) {
    // On page 2 the lines act at 110 and 210, so an item from 205 to 209 lies wholly between them;
    // on page 3 it starts right of the last line.
    LinesAt100And200 even(2);
    even.document.excelParams.XShiftEvenPages = 10;
    LinesAt100And200 odd(3);
    odd.document.excelParams.XShiftEvenPages = 10;
    EXPECT_EQ(even.ColumnOf(u"word", 205, 209), 0) << "the line acts at 210";
    EXPECT_EQ(odd.ColumnOf(u"word", 205, 209), 1) << "the line acts at 200";
}

TEST(ColumnFromVLinesTest, HostileLineCountsStayInsideTheTable) {
    // The cases are no lines, a negative count, one more than the 250 columns allowed below, and a
    // huge count. Only the range of the result is checked, because the exact column is not the
    // point.
    for (std::int32_t count : {0, -5, 251, 1'000'000}) {
        SCOPED_TRACE(count);
        LinesAt100And200 grid;
        grid.document.excelParams.KVLines = count;
        const std::int32_t column = grid.ColumnOf(u"word", 150, 500);
        EXPECT_GE(column, 0);
        EXPECT_LT(column, 250);
    }
}

} // namespace

} // namespace Vantrel::QST
