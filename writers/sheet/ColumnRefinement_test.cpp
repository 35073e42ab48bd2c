#include "writers/sheet/ColumnRefinement.h"

#include "convert/model/ExcelParams.h"
#include "writers/sheet/testing/ColumnFinderFixtures.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::MakeGrid;
using Testing::RuledPage;
using Testing::S_Cell;
using Testing::S_Rule;

using Intervals = std::vector<std::pair<float, float>>;

S_ColumnIntervals Make(const Intervals& list) {
    S_ColumnIntervals out;
    for (const auto& [left, right] : list) {
        out.Add(left, right);
    }
    return out;
}

Intervals Read(const S_ColumnIntervals& c) {
    Intervals out;
    for (std::int32_t i = 0; i < c.Count(); ++i) {
        out.emplace_back(c.Left(i), c.Right(i));
    }
    return out;
}

// The finder's view of a grid made of the cells (page content and page object kept alive).
struct S_FinderGrid {
    RuledPage page;
    S_FixedPosSize_PageContent content;
    S_ColumnFinderPage finder;

    S_FinderGrid(const std::vector<S_Cell>& cells, const std::vector<S_Rule>& rules)
        : page(rules), content(1, 1, 1, 1, 1, nullptr, 0, &page) {
        MakeGrid(content, cells);
        for (S_FixedPosSize_TextItem* item = content.result; item != nullptr; item = item->next) {
            finder.items.push_back(item);
        }
        finder.page = &page;
    }
};

struct S_SplitCase {
    const char* name;
    Intervals header;
    float rule;
    Intervals final;
};

// A vertical rule through a column cuts it; one before a column, with a header column between
// it and the column before, opens a column for that header column; one at the end of a column,
// with a header column after it, opens a column after it. Otherwise nothing changes.
TEST(ColumnRefinementTest, VerticalRulesSplitColumns) {
    const S_SplitCase cases[] = {
        {"through", {{50, 170}, {250, 290}}, 120, {{50, 170}, {250, 290}}},
        {"before", {{50, 110}, {180, 230}, {250, 290}}, 240, {{50, 110}, {250, 290}}},
        {"after", {{50, 110}, {250, 290}, {300, 330}}, 287, {{50, 110}, {250, 290}}},
        {"no header column", {{50, 110}, {250, 290}}, 240, {{50, 110}, {250, 290}}},
    };
    const Intervals expected[] = {
        {{50, 119}, {120, 170}, {250, 290}},
        {{50, 110}, {111, 239}, {240, 290}},
        {{50, 110}, {250, 286}, {287, 9999}},
        {{50, 110}, {250, 290}},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const S_SplitCase& c = cases[n];
        SCOPED_TRACE(c.name);
        S_FinderGrid grid({}, {{true, c.rule, 90, 400}});
        S_HeaderColumns header;
        header.columns = Make(c.header);
        S_ColumnIntervals final = Make(c.final);
        SplitColumnsAtVerticalLines(grid.finder, header, final);
        EXPECT_EQ(Read(final), expected[n]);
    }
}

// Three numbers in each data row under one heading become three columns, their edges moved to
// the middle of the gaps between them; a heading of more columns than a sheet holds fails.
TEST(ColumnRefinementTest, FullestRowSplitsAColumn) {
    std::vector<S_Cell> cells = {{u"Item", 1, 50, 80}, {u"Prices", 1, 200, 330}};
    for (std::int32_t row = 2; row <= 6; ++row) {
        cells.insert(cells.end(), {{u"Copper", row, 50, 110},
                                   {u"1.5", row, 200, 220},
                                   {u"2.5", row, 250, 270},
                                   {u"3.5", row, 300, 330}});
    }
    cells.push_back({u"end", 7, 50, 80});
    S_FinderGrid grid(cells, {});
    S_HeaderColumns header;
    header.columns = Make({{50, 80}, {200, 330}});
    header.headerRow = 1;
    S_ColumnIntervals final = SweepColumnIntervals(grid.finder, header, 6);
    ASSERT_TRUE(RefineColumnsAndAssign(grid.finder, header, 6, final));
    ExcelParams params;
    StoreColumnLines(grid.finder, header, 6, final, params);
    EXPECT_EQ(
        std::vector<std::int32_t>(params.aVLines.begin(), params.aVLines.begin() + params.KVLines),
        (std::vector<std::int32_t>{0, 155, 235, 284}));

    S_HeaderColumns wide;
    for (std::int32_t i = 0; i <= kMaxColumnIntervals; ++i) {
        wide.columns.Add(2.0F * static_cast<float>(i) + 50, 2.0F * static_cast<float>(i) + 51);
    }
    wide.headerRow = 1;
    S_ColumnIntervals one = Make({{50, 600}});
    EXPECT_FALSE(RefineColumnsAndAssign(grid.finder, wide, 6, one));
}

} // namespace
} // namespace Vantrel::QST
