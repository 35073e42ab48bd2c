/*
 * Checks the text that FlowLines and GridLines build from a page's result list. Result fills a
 * page content from short cell descriptions and puts the linked items where the two functions look
 * for them. A test then adjusts single items through the returned pointers, for example to hide
 * one, before it compares the whole output.
 */
#include "tools/qst-probe/ProbeLayoutLines.h"

#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Vantrel::Probe::FlowLines;
using Vantrel::Probe::GridLines;
using Vantrel::QST::S_FixedPosSize_PageContent;
using Vantrel::QST::S_FixedPosSize_TextItem;

struct Cell {
    std::u16string_view text;
    std::int32_t row;
    std::int32_t column;
    std::int32_t section = 0;
    std::int32_t flowColumn = 1;
};

// A result list of the given cells, in this order.
std::vector<S_FixedPosSize_TextItem*> Result(S_FixedPosSize_PageContent& page,
                                             const std::vector<Cell>& cells) {
    std::vector<S_FixedPosSize_TextItem*> items;
    for (const Cell& cell : cells) {
        S_FixedPosSize_TextItem& item = Vantrel::Testing::AddItem(page, cell.text, 10.0F);
        item.row = cell.row;
        item.column = cell.column;
        item.section = cell.section;
        item.flowColumn = cell.flowColumn;
        items.push_back(&item);
    }
    // The linked list is moved from items to result, because the printing functions start their
    // walk at result.
    Vantrel::Testing::LinkItems(page, items);
    page.result = page.items;
    page.items = nullptr;
    return items;
}

TEST(ProbeLayoutLinesTest, GridRowsWithCellsInTheirColumns) {
    S_FixedPosSize_PageContent page = Vantrel::Testing::MakePageContent();
    auto items = Result(page, {{u"Item", 1, 1},
                               {u"Price", 1, 3},
                               {u"Hidden", 1, 4},
                               {u"Apples", 2, 1},
                               {u"3\t50", 2, 2},
                               {u"Late", 3, 2},
                               {u"Early", 3, 1},
                               {u"Far", 4, 2000000000}});
    items[2]->empty = 1;
    // "Price" in column 3 needs two tabs. "Late" in column 2 comes first in its row, so "Early"
    // cannot go back to column 1 and takes position 3, one tab further. Column 2000000000 is cut
    // to 10000, which gives 9999 tabs before "Far".
    EXPECT_EQ(GridLines(page), "Item\t\tPrice\n"
                               "Apples\t3 50\n"
                               "\tLate\tEarly\n" +
                                   std::string(9999, '\t') + "Far\n");
}

TEST(ProbeLayoutLinesTest, FlowLinesGiveSectionColumnAndQuotedText) {
    S_FixedPosSize_PageContent page = Vantrel::Testing::MakePageContent();
    auto items = Result(page, {{u"Heading", 1, 1},
                               {u"Left \"column\"", 2, 1, 1, 1},
                               {u"Right", 2, 2, 1, 2},
                               {u"", 3, 1}});
    // The picture has no text, so empty is cleared as well to keep it among the visible items.
    items[3]->isGraphic = 1;
    items[3]->empty = 0;
    EXPECT_EQ(FlowLines(page), "0\t1\t\"Heading\"\n"
                               "1\t1\t\"Left \\\"column\\\"\"\n"
                               "1\t2\t\"Right\"\n"
                               "0\t1\tpicture\n");
    // The grid skips the picture, the only item of row 3, so no third line appears, and cell text
    // stays unquoted.
    EXPECT_EQ(GridLines(page), "Heading\nLeft \"column\"\tRight\n");
}

TEST(ProbeLayoutLinesTest, AnEmptyResultPrintsNothing) {
    S_FixedPosSize_PageContent page = Vantrel::Testing::MakePageContent();
    // With no items no row is ever opened, so GridLines adds no closing line break either.
    EXPECT_EQ(FlowLines(page), "");
    EXPECT_EQ(GridLines(page), "");
}

} // namespace
