#include "writers/sheet/CustomRowLines.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "pdf/render/draw/C_PDF_ConversionSource.h"
#include "tests/fixtures/TablePdf.h"
#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {
namespace {

TEST(CustomRowLines, StandardAndKeyColumnRulesOverReadingOrder) {
    struct S_Case {
        const char* name;
        std::vector<S_GridRowItem> items;
        std::vector<std::int32_t> standard;
        std::vector<std::int32_t> keyColumn2;
    };
    const std::vector<S_Case> cases = {
        // Row 1 ends at 105 and moves to the middle of 105 and 121; row 2 ends at 130 and
        // moves to (int)140.5; row 3 ends at 160.
        {"rows 1 1 2 3",
         {{1, 1, 90, 100.2}, {1, 2, 95, 104.7}, {2, 2, 121, 130.0}, {3, 1, 151, 160.4}},
         {113, 140, 160},
         {95, 121}},
        // A row that overlaps the line above leaves that line where it is.
        {"overlapping rows", {{1, 1, 10, 30}, {2, 1, 20, 40}}, {30, 40}, {}},
        // A smaller row later in the order changes nothing; the same row lowers its line.
        {"row going back", {{2, 1, 10, 20}, {1, 1, 50, 60}, {2, 1, 30, 25}}, {25}, {}},
        {"no items", {}, {}, {}},
    };
    for (const S_Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StandardRowLines(c.items), c.standard);
        EXPECT_EQ(KeyColumnRowLines(c.items, 2), c.keyColumn2);
    }
}

TEST(CustomRowLines, AtMostAThousandLinesAPage) {
    std::vector<S_GridRowItem> items;
    for (std::int32_t row = 1; row <= 1200; ++row) {
        items.push_back({row, 1, row * 10.0, row * 10.0 + 5});
    }
    EXPECT_EQ(StandardRowLines(items).size(), 1000U);
    EXPECT_EQ(KeyColumnRowLines(items, 1).size(), 1000U);
    EXPECT_EQ(KeyColumnRowLines(items, 1).back(), 10000);
}

class BarePage final : public C_Minimal_4_Conversion_PageTreeNode_or_Page {
  public:
    ImageRecordPtr GetImage(const S_ImageReference&) override { return NoImageRecord(); }
};

TEST(CustomRowLines, DocumentLinesAreTheSortedRulesFirstThousand) {
    BarePage page;
    EXPECT_TRUE(DocumentRowLines(page).empty());
    S_CapturedRuleTables& rules = page.CaptureRuleTables();
    page.hRuleCount = 1200;
    for (std::int32_t i = 0; i < 1200; ++i) {
        rules.hRules[static_cast<std::size_t>(i)].y = 1200.7 - i;
    }
    // The capture keeps at most 1000 rules a page, so a larger count gives those, sorted.
    const std::vector<std::int32_t> lines = DocumentRowLines(page);
    ASSERT_EQ(lines.size(), 1000U);
    EXPECT_EQ(lines.front(), 201);
    EXPECT_EQ(lines.back(), 1200);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
}

TEST(CustomRowLines, EveryPageGetsALineUnderEachTableRow) {
    Testing::TempDir dir;
    const auto file = dir / "table.pdf";
    Testing::WriteTablePdf(file, 2);
    C_PDF_ConversionSource source(file);
    std::vector<std::int32_t> told;
    EXPECT_EQ(CalculateRowLines(source, RowLineRule::Standard, 0,
                                [&](std::int32_t page) {
                                    told.push_back(page);
                                    return true;
                                }),
              2);
    EXPECT_EQ(told, (std::vector<std::int32_t>{1, 2}));
    for (std::int32_t n = 1; n <= 2; ++n) {
        const auto* page = source.Document().GetPage(n, 0);
        ASSERT_NE(page, nullptr);
        // The header and five rows, 14 points apart, top down from 792 - 700 = 92.
        ASSERT_EQ(page->rowLines.size(), 6U) << n;
        EXPECT_EQ(page->rowLineCount, 6);
        // Every line but the last lies in the middle of a gap between two rows.
        for (std::size_t i = 0; i + 2 < page->rowLines.size(); ++i) {
            EXPECT_NEAR(page->rowLines[i + 1] - page->rowLines[i], 14, 1);
        }
        EXPECT_NEAR(page->rowLines.front(), 92 + 3, 4);
    }
    // A stop after the first page leaves the second as it was.
    EXPECT_EQ(
        CalculateRowLines(source, RowLineRule::KeyColumn, 1, [](std::int32_t) { return false; }),
        1);
    EXPECT_EQ(source.Document().GetPage(1, 0)->rowLines.size(), 6U);
}

} // namespace
} // namespace Vantrel::QST
