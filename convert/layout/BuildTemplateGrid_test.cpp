/*
 * Tests the cell builder on its own: items are given their row and column by hand, so neither page
 * analysis nor numbering takes part. A shared fixture supplies two rows under two lines, and each
 * test links its items in a chosen drawing order, builds the grid and compares the texts and
 * sometimes the columns of the result. The tables of cases cover the size limits, the move of an
 * item to the next cell and the cutting of text at a line.
 */
#include "convert/layout/BuildTemplateGrid.h"

#include "convert/layout/testing/LayoutFixture.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/testing/TestPage.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddCellItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::ResultTexts;
using Vantrel::Testing::TestPage;
using Texts = std::vector<std::u16string>;

// A page of two rows under custom lines at 100 and 200 that act on the whole page.
struct CustomGrid {
    CustomGrid() {
        document.excelParams.KVLines = 2;
        document.excelParams.aVLines[0] = 100;
        document.excelParams.aVLines[1] = 200;
        document.excelParams.YHLine1 = 0;
        document.excelParams.YHLine2 = 500;
        document.customExcelMode = 1;
        page.pageNumber = 1;
        content.page = &page;
        content.rowCount = 2;
        content.columnCount = 2;
    }
    // Puts row 1 at 120 and row 2 at 140, both within the lines' range of 0 to 500. The item's
    // place in the drawing order is set later by LinkItems.
    S_FixedPosSize_TextItem& Add(std::u16string_view text, float left, int row, int column) {
        return AddCellItem(content, text, left, row, column,
                           100.0F + 20.0F * static_cast<float>(row));
    }
    std::vector<std::int32_t> ResultColumns() const {
        std::vector<std::int32_t> columns;
        for (auto* item = content.result; item != nullptr; item = item->next) {
            columns.push_back(item->column);
        }
        return columns;
    }

    Vantrel::Testing::TestDocument document;
    TestPage page;
    S_FixedPosSize_PageContent content = MakePageContent();
};

TEST(BuildTemplateGridTest, OneItemPerCellOfTheCustomColumns) {
    CustomGrid grid;
    auto& a = grid.Add(u"a", 50, 1, 1);
    auto& b = grid.Add(u"b", 150, 1, 1);
    auto& c = grid.Add(u"c", 250, 1, 2);
    auto& d = grid.Add(u"d", 50, 2, 1);
    auto& far = grid.Add(u"far", 350, 1, 3);
    // The drawing order is mixed on purpose: b comes before a, yet the merged cell must read "a b"
    // from left to right, and c and d must follow in row order.
    LinkItems(grid.content, {&c, &d, &b, &a, &far});

    S_FixedPosSize_TextItem* first = BuildTemplateGrid(grid.content, grid.document);

    EXPECT_EQ(first, grid.content.result);
    EXPECT_EQ(ResultTexts(grid.content), (Texts{u"a b", u"c", u"d"}))
        << "columns past the lines' count are not cells";
}

TEST(BuildTemplateGridTest, NoCellsWithoutUsableLinesOrRows) {
    struct Case {
        const char* name;
        std::int32_t lines;
        std::int32_t rows;
    };
    // Each limit is tried on both sides: 250 lines with 1000 rows must work, while 251 lines or
    // 1001 rows must not.
    const Case cases[] = {
        {"NoLines", 0, 2},
        {"TooManyLines", 251, 2},
        {"NoRows", 2, 0},
        {"TooManyRows", 2, 1001},
        {"LastLineCountThatWorks", 250, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomGrid grid;
        // Only the count changes and the fixture still fills in just two positions, which is
        // enough because the one item sits in column 1.
        grid.document.excelParams.KVLines = c.lines;
        grid.content.rowCount = c.rows;
        auto& a = grid.Add(u"a", 50, 1, 1);
        LinkItems(grid.content, {&a});
        const bool usable = c.lines >= 1 && c.lines <= 250 && c.rows >= 1 && c.rows <= 1000;
        EXPECT_EQ(BuildTemplateGrid(grid.content, grid.document) != nullptr, usable);
    }
}

TEST(BuildTemplateGridTest, ARightItemCutByALineMovesToTheFreeCellOnItsRight) {
    struct Case {
        const char* name;
        bool rightDrawnFirst; // the cell's stand-in is then a clone of the right item
        bool nextCellTaken;
        Texts expected;
        std::vector<std::int32_t> columns;
    };
    // The first two cases end alike but take different branches of HandOver: the moved item is the
    // cell's clone in one and not in the other. In the third, y already occupies row 1, column 2,
    // so the long word stays and is merged with its neighbour.
    const Case cases[] = {
        {"RightItemDrawnFirst", true, false, {u"aa", u"longword", u"z"}, {1, 2, 1}},
        {"RightItemDrawnLater", false, false, {u"aa", u"longword", u"z"}, {1, 2, 1}},
        {"NextCellTakenMerges", false, true, {u"aa longword", u"y", u"z"}, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomGrid grid;
        auto& aa = grid.Add(u"aa", 50, 1, 1);
        auto& word = grid.Add(u"longword", 180, 1, 1); // 180 to 220, the line at 200 inside
        auto& z = grid.Add(u"z", 50, 2, 1);
        // In the second order z stands between the two items of the cell, so they have to be
        // brought together by row and column and not by being neighbours in the list.
        std::vector<S_FixedPosSize_TextItem*> drawn =
            c.rightDrawnFirst ? std::vector{&word, &aa, &z} : std::vector{&aa, &z, &word};
        if (c.nextCellTaken) {
            drawn.push_back(&grid.Add(u"y", 260, 1, 2));
        }
        LinkItems(grid.content, drawn);

        (void)BuildTemplateGrid(grid.content, grid.document);

        EXPECT_EQ(ResultTexts(grid.content), c.expected);
        EXPECT_EQ(grid.ResultColumns(), c.columns);
    }
}

TEST(BuildTemplateGridTest, SplitConversionsCutItemsAtTheLines) {
    struct Case {
        const char* name;
        std::int32_t splitMode;
        std::int32_t blanksToCut;
        Texts expectedParts; // of the cell's item, blanks at the cut trimmed
    };
    // The line at 200 falls where "def" begins, right after the two blanks. In mode 1 this gap is
    // cut when the setting is 1 but stays whole when it is 2.
    const Case cases[] = {
        {"NoSplitMerges", 0, 1, {u"abc  def"}},
        {"CutAnywhere", 2, 1, {u"abc", u"def"}},
        {"CutAtAWideEnoughGap", 1, 1, {u"abc", u"def"}},
        {"GapTooNarrowToCut", 1, 2, {u"abc  def"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is a global switch, so it is set for the length of one case and must not carry
        // over into the next.
        const ScopedSwitch split(g_iVLinesSplit, c.splitMode);
        CustomGrid grid;
        grid.document.excelParams.iKSpacesToCutTokens = c.blanksToCut;
        auto& item = grid.Add(u"abc  def", 175, 1, 1); // 175 to 215: blanks at 190 and 195
        LinkItems(grid.content, {&item});

        (void)BuildTemplateGrid(grid.content, grid.document);

        Texts parts;
        for (std::u16string text : ResultTexts(grid.content)) {
            // Only blanks at the end are trimmed, so a second part that began with a blank would
            // fail the comparison.
            while (!text.empty() && text.back() == u' ') {
                text.pop_back();
            }
            parts.push_back(text);
        }
        EXPECT_EQ(parts, c.expectedParts);
        // Columns matter only after a cut: the part left of the line stays in column 1 and the
        // rest moves to column 2.
        if (parts.size() == 2) {
            EXPECT_EQ(grid.ResultColumns(), (std::vector<std::int32_t>{1, 2}));
        }
    }
}

} // namespace

} // namespace Vantrel::QST
