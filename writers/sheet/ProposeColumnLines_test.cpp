#include "writers/sheet/ProposeColumnLines.h"

#include "convert/model/ConversionOptions.h"
#include "convert/model/ExcelParams.h"
#include "writers/sheet/ColumnRefinement.h"
#include "writers/sheet/testing/ColumnFinderFixtures.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::Baseline;
using Testing::MakeGrid;
using Testing::RuledPage;
using Testing::S_Cell;
using Testing::S_Rule;

std::vector<std::int32_t> Lines(const ExcelParams& params) {
    if (params.KVLines < 0) {
        return {};
    }
    return {params.aVLines.begin(), params.aVLines.begin() + params.KVLines};
}

struct S_PageCase {
    const char* name;
    std::vector<S_Cell> cells;
    std::vector<S_Rule> rules;
    std::vector<std::int32_t> lines; // empty: the page gives none
};

void AddRows(std::vector<S_Cell>& cells,
             std::int32_t first,
             std::int32_t count,
             const std::vector<S_Cell>& row) {
    for (std::int32_t r = 0; r < count; ++r) {
        for (const S_Cell& cell : row) {
            cells.push_back({cell.text, first + r, cell.left, cell.right});
        }
    }
}

std::vector<S_PageCase> PageCases() {
    const std::vector<S_Cell> header = {
        {u"Item", 0, 50, 80}, {u"Qty", 0, 200, 220}, {u"Price", 0, 300, 330}};
    const std::vector<S_Cell> data = {
        {u"Copper wire", 0, 50, 110}, {u"12", 0, 205, 220}, {u"4.50", 0, 300, 330}};
    std::vector<S_PageCase> cases;
    {
        // A footer line after the table widens its column, so no line cuts it.
        S_PageCase c{"three columns", {}, {}, {0, 170, 260}};
        AddRows(c.cells, 1, 1, header);
        AddRows(c.cells, 2, 6, data);
        c.cells.push_back({u"Printed on Monday", 8, 50, 140});
        cases.push_back(c);
    }
    {
        // A column holding only "Total ..." labels merges into the column on its left; a page
        // number in the second-last row is no table data.
        S_PageCase c{"total labels", {}, {}, {0, 187, 260}};
        AddRows(c.cells, 1, 1, header);
        AddRows(c.cells, 2, 6, data);
        c.cells.push_back({u"Total copper", 8, 120, 180});
        c.cells.push_back({u"1,072", 8, 195, 220});
        c.cells.push_back({u"27.00", 8, 300, 330});
        c.cells.push_back({u"Page 1", 9, 50, 80});
        c.cells.push_back({u"end", 10, 50, 80});
        cases.push_back(c);
    }
    {
        S_PageCase c{"single items", {}, {}, {}};
        for (std::int32_t r = 1; r <= 6; ++r) {
            c.cells.push_back({u"A line of running text", r, 50, 300});
        }
        cases.push_back(c);
    }
    for (const bool ruled : {false, true}) {
        // A two-line header: the upper line's items widen the columns below them, unless rules
        // across the table frame the lower line, whose own items then give the columns.
        S_PageCase c{ruled ? "ruled header" : "two-line header", {}, {}, {0, 115, 260}};
        c.cells = {{u"Goods", 1, 50, 80}, {u"Notes", 1, 120, 160}};
        AddRows(c.cells, 2, 1, header);
        AddRows(c.cells, 3, 6, data);
        c.cells.push_back({u"end", 9, 50, 80});
        if (ruled) {
            c.rules = {{false, 40, 340, Baseline(1) + 3}, {false, 40, 340, Baseline(2) + 3}};
            c.lines = {0, 155, 260};
        }
        cases.push_back(c);
    }
    {
        // A row of 250 items makes the finder give up.
        S_PageCase c{"too many intervals", {}, {}, {}};
        for (std::int32_t r = 1; r <= 3; ++r) {
            for (std::int32_t i = 0; i < kMaxColumnIntervals; ++i) {
                c.cells.push_back(
                    {u"x", r, 2.0F * static_cast<float>(i), 2.0F * static_cast<float>(i) + 1.0F});
            }
        }
        cases.push_back(c);
    }
    return cases;
}

// Pages of tables and the column lines the learning pass proposes for them.
TEST(ProposeColumnLinesTest, TablePagesGiveTheirColumnLines) {
    for (const S_PageCase& c : PageCases()) {
        SCOPED_TRACE(c.name);
        RuledPage page(c.rules);
        S_FixedPosSize_PageContent content(1, 1, 1, 1, 1, nullptr, 0, &page);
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
