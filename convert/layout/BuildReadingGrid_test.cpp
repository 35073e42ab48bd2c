/*
 * Runs small made-up pages through AnalysePage and then BuildReadingGrid, and compares the grid as
 * a list of strings. One test covers the automatic grid without a document, the other the custom
 * grid and then the automatic one on the same page content. The order of calls matters, because
 * the build works on what the analysis left in the page content.
 */
#include "convert/layout/BuildReadingGrid.h"

#include "convert/layout/AnalysePage.h"
#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddSelectedItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TableRows;
using Vantrel::Testing::TestDocument;
using Vantrel::Testing::TestPage;

// Each result item as "row,column:text".
std::vector<std::string> Cells(const S_FixedPosSize_PageContent& page) {
    std::vector<std::string> cells;
    for (const S_FixedPosSize_TextItem* item = page.result; item != nullptr; item = item->next) {
        // Items flagged empty are left out, so an expected list names just the filled cells.
        if (item->empty != 0) {
            continue;
        }
        std::string cell = std::to_string(item->row) + "," + std::to_string(item->column) + ":";
        // Narrowing to char keeps the text intact only for plain ASCII, which the texts in these
        // tests are.
        for (char16_t c : item->Text()) {
            cell.push_back(static_cast<char>(c));
        }
        cells.push_back(cell);
    }
    return cells;
}

TEST(BuildReadingGridTest, ATableInRowsAndColumns) {
    S_FixedPosSize_PageContent page = MakePageContent();
    // Drawn column by column, as some producers do.
    auto specs = TableRows({{u"Name", u"Qty", u"Price"}, {u"Apple", u"3", u"Cheap"}},
                           {10.0F, 150.0F, 300.0F}, 100.0F);
    // The specs come row by row, so 0 and 3 are "Name" and "Apple", the first column. The expected
    // list is back in row order, which shows that drawing order does not decide the grid.
    const std::vector<Vantrel::Testing::ItemSpec> byColumn = {specs[0], specs[3], specs[1],
                                                              specs[4], specs[2], specs[5]};
    AddSelectedItems(page, byColumn);
    AnalysePage(page, 1, nullptr);
    ASSERT_NE(BuildReadingGrid(page, nullptr), nullptr);
    EXPECT_EQ(Cells(page), (std::vector<std::string>{"1,1:Name", "1,2:Qty", "1,3:Price",
                                                     "2,1:Apple", "2,2:3", "2,3:Cheap"}));
    EXPECT_EQ(page.rowCount, 2);
    EXPECT_EQ(page.columnCount, 3);
    EXPECT_EQ(page.current, nullptr);
    // Column 1 holds "Name" with 4 characters and "Apple" with 5, and the longer one counts.
    EXPECT_EQ(page.Bounds().ColumnTextLength(1), 5);
    EXPECT_EQ(page.Bounds().ColumnTextLength(3), 5);
}

TEST(BuildReadingGridTest, TheCustomGridNumbersColumnsByTheUsersLines) {
    TestDocument document;
    document.customExcelMode = 1;
    document.excelParams.KVLines = 2;
    document.excelParams.aVLines[0] = 100;
    document.excelParams.aVLines[1] = 200;
    document.excelParams.YHLine1 = 0;
    document.excelParams.YHLine2 = 1000;
    TestPage pageObject;
    pageObject.pageNumber = 1;
    S_FixedPosSize_PageContent page = MakePageContent();
    page.page = &pageObject;
    // A table of three columns; the user's lines at 100 and 200 open the custom grid's two
    // columns, so the first two cells of each row share the first.
    AddSelectedItems(page, TableRows({{u"ab", u"cd", u"ef"}, {u"gh", u"ij", u"kl"}},
                                     {20.0F, 120.0F, 220.0F}, 100.0F));
    AnalysePage(page, 1, nullptr);
    ASSERT_NE(BuildReadingGrid(page, &document), nullptr);
    // The items at 20 and 120 merge into one cell with a blank between them, and the item at 220
    // lies past the second line.
    EXPECT_EQ(Cells(page),
              (std::vector<std::string>{"1,1:ab cd", "1,2:ef", "2,1:gh ij", "2,2:kl"}));
    EXPECT_EQ(page.columnCount, 2);

    // Without the custom mode the same page falls into its own three columns.
    document.customExcelMode = 0;
    // The page content is used a second time, so this also checks that nothing of the two-column
    // grid survives into the new result.
    AnalysePage(page, 1, nullptr);
    ASSERT_NE(BuildReadingGrid(page, &document), nullptr);
    EXPECT_EQ(Cells(page), (std::vector<std::string>{"1,1:ab", "1,2:cd", "1,3:ef", "2,1:gh",
                                                     "2,2:ij", "2,3:kl"}));
}

} // namespace

} // namespace Vantrel::QST
