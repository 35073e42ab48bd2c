#include "writers/sheet/ProposeColumnLines.h"

#include "convert/model/ConversionOptions.h"
#include "convert/model/ExcelParams.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/ColumnRefinement.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {
namespace {

struct S_Cell {
    const char16_t* text;
    std::int32_t row;
    float left;
    float right;
};

// A reading grid of selected items, rows 14 units apart, in the given order.
void MakeGrid(S_FixedPosSize_PageContent& content, const std::vector<S_Cell>& cells) {
    S_FixedPosSize_TextItem* previous = nullptr;
    std::int32_t column = 0;
    std::int32_t row = 0;
    for (const S_Cell& cell : cells) {
        column = cell.row == row ? column + 1 : 1;
        row = cell.row;
        const auto baseline = static_cast<float>(100 + 14 * cell.row);
        S_FixedPosSize_TextItem* item =
            content.NewItem(cell.left, baseline, cell.right, baseline - 9.0F);
        for (const char16_t* c = cell.text; *c != 0; ++c) {
            item->AppendCharacter(*c, 1, cell.left);
        }
        item->empty = item->length == 0 ? 1 : 0;
        item->selected = 1;
        item->row = cell.row;
        item->column = column;
        item->rowKey = static_cast<std::int32_t>(baseline);
        item->meanFontSize = 10.0;
        item->meanGlyphWidth = 5.0F;
        item->prev = previous;
        if (previous != nullptr) {
            previous->next = item;
        } else {
            content.result = item;
        }
        previous = item;
    }
}

std::vector<std::int32_t> Lines(const ExcelParams& params) {
    if (params.KVLines < 0) {
        return {};
    }
    return {params.aVLines.begin(), params.aVLines.begin() + params.KVLines};
}

struct S_PageCase {
    const char* name;
    std::vector<S_Cell> cells;
    std::vector<std::int32_t> lines; // empty: the page gives none
};

std::vector<S_Cell> DataRows(std::int32_t first,
                             std::int32_t count,
                             const std::vector<std::pair<float, float>>& columns,
                             const std::vector<const char16_t*>& texts) {
    std::vector<S_Cell> cells;
    for (std::int32_t r = 0; r < count; ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            cells.push_back({texts[c], first + r, columns[c].first, columns[c].second});
        }
    }
    return cells;
}

// Pages of tables and the column lines the learning pass proposes for them.
TEST(ProposeColumnLinesTest, TablePagesGiveTheirColumnLines) {
    const std::vector<std::pair<float, float>> three = {{50, 110}, {205, 220}, {300, 330}};
    std::vector<S_PageCase> cases;
    {
        S_PageCase c{"three columns",
                     {{u"Item", 1, 50, 80}, {u"Qty", 1, 200, 220}, {u"Price", 1, 300, 330}},
                     {0, 155, 260}};
        auto body = DataRows(2, 6, three, {u"Copper wire", u"12", u"4.50"});
        c.cells.insert(c.cells.end(), body.begin(), body.end());
        c.cells.push_back({u"Printed on Monday", 8, 50, 140});
        cases.push_back(c);
    }
    {
        // A column holding only "Total ..." labels merges into the column on its left; a page
        // number in the second-last row is no table data.
        S_PageCase c{"total labels",
                     {{u"Item", 1, 50, 80}, {u"Qty", 1, 200, 220}, {u"Price", 1, 300, 330}},
                     {0, 187, 260}};
        auto body = DataRows(2, 6, three, {u"Copper wire", u"12", u"4.50"});
        c.cells.insert(c.cells.end(), body.begin(), body.end());
        c.cells.push_back({u"Total copper", 8, 120, 180});
        c.cells.push_back({u"1,072", 8, 195, 220});
        c.cells.push_back({u"27.00", 8, 300, 330});
        c.cells.push_back({u"Page 1", 9, 50, 80});
        c.cells.push_back({u"end", 10, 50, 80});
        cases.push_back(c);
    }
    {
        // Every row holds one item: no columns.
        S_PageCase c{"single items", {}, {}};
        for (std::int32_t r = 1; r <= 6; ++r) {
            c.cells.push_back({u"A line of running text", r, 50, 300});
        }
        cases.push_back(c);
    }
    for (const S_PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent content(1, 1, 1, 1, 1, nullptr, 0, nullptr);
        MakeGrid(content, c.cells);
        ExcelParams params;
        const bool gave = FindPageColumnLines(content, ConversionOptions{}, false, params);
        EXPECT_EQ(gave, !c.lines.empty());
        EXPECT_EQ(Lines(params), c.lines);
    }
}

// Lines at 100, 101 and 101 become 100 alone; 100 and 102 both stay.
TEST(ProposeColumnLinesTest, CloseLinesAreRemoved) {
    ExcelParams params;
    params.KVLines = 5;
    params.aVLines[0] = 0;
    params.aVLines[1] = 100;
    params.aVLines[2] = 101;
    params.aVLines[3] = 101;
    params.aVLines[4] = 102;
    RemoveCloseVerticalLines(params);
    EXPECT_EQ(Lines(params), (std::vector<std::int32_t>{0, 100, 102}));
}

} // namespace
} // namespace Vantrel::QST
