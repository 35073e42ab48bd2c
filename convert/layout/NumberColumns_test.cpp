/*
 * Runs the page analysis, row numbering and column numbering in sequence on small made-up pages
 * and compares the column of each item. The order matters: columns depend on the line classes from
 * the analysis, and the counters for text lines are kept per row. One page mixes a table with
 * paragraphs, the other holds labels beside numbers.
 */
#include "convert/layout/NumberColumns.h"

#include "convert/layout/AnalysePage.h"
#include "convert/layout/NumberRows.h"
#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddSelectedItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TableRows;
using Vantrel::Testing::TestDocument;

// Keeps the order of the given items, so an expected list reads in the order in which the specs
// were added.
std::vector<std::int32_t> Columns(const std::vector<S_FixedPosSize_TextItem*>& items) {
    std::vector<std::int32_t> columns;
    for (const S_FixedPosSize_TextItem* item : items) {
        columns.push_back(item->column);
    }
    return columns;
}

// The nine table cells take columns 1 to 3 by position. The last two items show the other rule:
// the part at 146 was added first and gets column 1, the part at 10 gets column 2.
TEST(NumberColumnsTest, TableItemsTakeTheirBoundaryTextItemsTheirOrder) {
    S_FixedPosSize_PageContent page = MakePageContent();
    auto specs = TableRows({{u"Alpha", u"Beta", u"Gamma"},
                            {u"Delta", u"Epsilon", u"Zeta"},
                            {u"Eta", u"Theta", u"Iota"}},
                           {10.0F, 150.0F, 300.0F}, 100.0F);
    // Two paragraph lines well below, the second drawn in two parts, right part first.
    for (int i = 0; i < 4; ++i) {
        specs.push_back({u"Running text that fills the line from margin to margin", 10.0F,
                         300.0F + 12.0F * static_cast<float>(i)});
    }
    specs.push_back({u"end of it", 146.0F, 348.0F});
    specs.push_back({u"The last line, drawn as two", 10.0F, 348.0F});
    const auto items = AddSelectedItems(page, specs);
    AnalysePage(page, 1, nullptr);
    NumberRows(page);
    TestDocument document; // not in custom Excel mode: the automatic columns
    NumberColumns(page, &document);
    // The expected columns rest on these lines being classed as text, so the test stops here if
    // the analysis decided otherwise.
    ASSERT_EQ(items[9]->textLine, 1);
    ASSERT_EQ(items[13]->textLine, 1);
    EXPECT_EQ(Columns(items),
              (std::vector<std::int32_t>{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 1, 1, 1, 1, 2}));
    // The highest column comes from the table, as the text lines reach 2 at most.
    EXPECT_EQ(page.columnCount, 3);
}

TEST(NumberColumnsTest, ANumberSnapsToABoundaryThatCarriesNumbers) {
    // A label column and a column of numbers; the number flag keeps the numbers to their own.
    S_FixedPosSize_PageContent page = MakePageContent();
    std::vector<Vantrel::Testing::ItemSpec> specs;
    for (int i = 0; i < 4; ++i) {
        specs.push_back({u"Label", 10.0F, 100.0F + 12.0F * static_cast<float>(i)});
        specs.push_back({u"12.50", 200.0F, 100.0F + 12.0F * static_cast<float>(i)});
    }
    const auto items = AddSelectedItems(page, specs);
    // Labels and numbers alternate in the list, so the odd indexes are the numbers. The column
    // lookup passes this flag on to the search for the nearest boundary.
    for (std::size_t i = 1; i < items.size(); i += 2) {
        items[i]->isNumber = 1;
    }
    AnalysePage(page, 1, nullptr);
    NumberRows(page);
    // Without a document there is no template grid, so the automatic numbering applies.
    NumberColumns(page, nullptr);
    EXPECT_EQ(Columns(items), (std::vector<std::int32_t>{1, 2, 1, 2, 1, 2, 1, 2}));
}

} // namespace

} // namespace Vantrel::QST
