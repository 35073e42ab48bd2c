#include "convert/model/PageCustomLines.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/testing/PagedTestDocument.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::PagedTestDocument;

// The custom state taken from one document and given to a fresh one (a reload after an edit)
// keeps the mode, the template and every page's lines; pages the new document lacks, and lists
// past their bounds, are left out.
TEST(PageCustomLinesTest, TheStateCarriesOverToAReopenedDocument) {
    PagedTestDocument before(3);
    before.customExcelMode = 1;
    before.excelParams.KVLines = 2;
    before.excelParams.aVLines[1] = 144;
    before.templatePath = u"/t/a.tqst";
    ASSERT_TRUE(before.GetPage(1, 0)->SetRowLines({100, 200}));
    ExcelParams section;
    section.top = 50;
    section.KVLines = 3;
    section.aVLines[1] = 100;
    section.aVLines[2] = 300;
    before.GetPage(3, 0)->columnTemplates = {ExcelParams{}, section};
    // Page 2 holds a section without boundaries only: nothing that shapes cells.
    ExcelParams bare;
    bare.KVLines = 1;
    before.GetPage(2, 0)->columnTemplates = {bare};

    const S_CustomExcelState state = TakeCustomExcelState(before);
    ASSERT_EQ(state.pages.size(), 2U);
    EXPECT_EQ(state.pages[0].page, 1);
    EXPECT_EQ(state.pages[1].page, 3);

    PagedTestDocument after(2);
    RestoreCustomExcelState(after, state);
    EXPECT_EQ(after.customExcelMode, 1);
    EXPECT_EQ(after.excelParams.aVLines[1], 144);
    EXPECT_EQ(after.templatePath, u"/t/a.tqst");
    EXPECT_EQ(after.GetPage(1, 0)->rowLines, (std::vector<std::int32_t>{100, 200}));
    EXPECT_EQ(after.GetPage(1, 0)->rowLineCount, 2);

    PagedTestDocument longer(3);
    S_CustomExcelState wide = state;
    wide.pages[1].sections.resize(S_PageCustomLines::kMaxSections + 1);
    RestoreCustomExcelState(longer, wide);
    EXPECT_TRUE(longer.GetPage(3, 0)->columnTemplates.empty());
    RestoreCustomExcelState(longer, state);
    ASSERT_EQ(longer.GetPage(3, 0)->columnTemplates.size(), 2U);
    EXPECT_EQ(longer.GetPage(3, 0)->columnTemplates[1].aVLines[2], 300);

    ClearPageCustomLines(longer);
    EXPECT_TRUE(TakePageCustomLines(longer).empty());
}

} // namespace
} // namespace Vantrel::QST
