/*
 * Checks the imposition first as plain arithmetic and then through the menu commands. The layout
 * tests compare sheet counts, page mapping and cell order with values worked out by hand, without
 * any PDF. The command tests impose numbered files with the dialogs and read the pages back with
 * pdfinfo and pdftotext, so they also cover the capturing and drawing.
 */
#include "app/tools/Imposition.h"

#include "app/shell/ShellCommands.h"
#include "app/tools/CDlgBookletImpose.h"
#include "app/tools/ToolCommandsFixture.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "tests/fixtures/RunProgram.h"

namespace Vantrel::QST {
namespace {

std::string Output(const std::vector<std::string>& arguments) {
    return Testing::RunProgram(arguments).out;
}

TEST(BookletLayout, MapsPagesToSheetsForBothBindings) {
    const S_ImposeSettings settings;
    const C_BookletLayout normal(settings, {});
    EXPECT_EQ(normal.SheetCount(8), 4);
    // Six pages need as many sides as eight, since a leaf always holds four; two places stay
    // blank.
    EXPECT_EQ(normal.SheetCount(6), 4);
    // Entry n - 1 is the side and half of page n; the second row runs back through the sides of
    // the first.
    const std::pair<int, int> eight[] = {{1, 2}, {2, 1}, {3, 2}, {4, 1},
                                         {4, 2}, {3, 1}, {2, 2}, {1, 1}};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(normal.MapPageToSheet(n, 8), eight[n - 1]) << n;
    }
    // Book binding, three sheets per fold, 20 pages: a fold of 12 pages on 6 sides, then the
    // last 8 pages folded on their own 4 sides.
    S_BookletSettings book;
    book.binding = 1;
    book.sheetsPerFold = 3;
    const C_BookletLayout folds(settings, book);
    EXPECT_EQ(folds.SheetCount(20), 10);
    EXPECT_EQ(folds.MapPageToSheet(1, 20), std::make_pair(1, 2));
    EXPECT_EQ(folds.MapPageToSheet(12, 20), std::make_pair(1, 1));
    EXPECT_EQ(folds.MapPageToSheet(13, 20), std::make_pair(7, 2));
    // Page 20 is the last of the 8 in the second fold, so it returns to that fold's first side,
    // after the 6 sides of the first.
    EXPECT_EQ(folds.MapPageToSheet(20, 20), std::make_pair(7, 1));
    EXPECT_EQ(folds.MapPageToSheet(16, 20), std::make_pair(10, 1));
    book.fillUpLastFold = true;
    // Filled up, the 8 remaining pages take a whole fold of 6 sides as well.
    EXPECT_EQ(C_BookletLayout(settings, book).SheetCount(20), 12);
}

TEST(HandoutLayout, NextCellMirrorsTheBackWithFrontAndBack) {
    const S_ImposeSettings settings;
    S_HandoutSettings handout;
    C_HandoutLayout across(settings, handout);
    // Ten pages in cells of 2 by 2 fill two sheets and half of a third.
    EXPECT_EQ(across.SheetCount(10), 3);
    using Slot = C_HandoutLayout::S_Slot;
    const Slot order[] = {{1, 1, 1}, {1, 2, 1}, {1, 1, 2}, {1, 2, 2}, {2, 1, 1}};
    for (const Slot& slot : order) {
        EXPECT_EQ(across.NextCell(10), slot);
    }
    handout.doubleSided = 1;
    C_HandoutLayout duplex(settings, handout);
    EXPECT_EQ(duplex.SheetCount(8), 2);
    // Read as sheet, column, row: each front on sheet 1 is followed by its back on sheet 2, where
    // column 1 becomes 2 - 1 + 1 = 2 and the row stays.
    const Slot mirrored[] = {{1, 1, 1}, {2, 2, 1}, {1, 2, 1}, {2, 1, 1}, {1, 1, 2}, {2, 2, 2}};
    for (const Slot& slot : mirrored) {
        EXPECT_EQ(duplex.NextCell(8), slot);
    }
    handout.doubleSided = 0;
    handout.ordering = 1;
    C_HandoutLayout down(settings, handout);
    EXPECT_EQ(down.NextCell(10), (Slot{1, 1, 1}));
    EXPECT_EQ(down.NextCell(10), (Slot{1, 1, 2}));
    // Both rows of the first column are used, so the third cell opens the second column.
    EXPECT_EQ(down.NextCell(10), (Slot{1, 2, 1}));
}

TEST_F(ToolCommandsTest, BookletSheetsHoldTheirPagesInFoldingOrder) {
    const std::filesystem::path file = folder / "eight.pdf";
    Testing::WriteNumberedPdf(file, 8);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Enabled(Command::kCreateBooklet));
    Run(Command::kCreateBooklet, [](QDialog& dialog) {
        auto& booklet = static_cast<CDlgBooklet&>(dialog);
        booklet.SetMarks(1);
        Shot(dialog, "booklet-dialog");
        dialog.accept();
    });
    ASSERT_EQ(view->PageCount(), 4);
    const std::string current = view->Doc().CurrentFile().string();
    const std::string boxes = Output({"pdfinfo", "-box", "-f", "1", "-l", "4", current});
    // The default sheet of 11 by 8.5 inches is 792 by 612 points at 72 to the inch.
    EXPECT_NE(boxes.find("Page    1 MediaBox:      0.00     0.00   792.00   612.00"),
              std::string::npos)
        << boxes;
    EXPECT_NE(boxes.find("Page    4 MediaBox:      0.00     0.00   792.00   612.00"),
              std::string::npos)
        << boxes;
    // Left and right page of each side; the two always add up to 9, as they must for 8 pages in
    // one fold.
    const std::pair<int, int> sheets[] = {{8, 1}, {2, 7}, {6, 3}, {4, 5}};
    for (int sheet = 1; sheet <= 4; ++sheet) {
        const std::string number = std::to_string(sheet);
        // The -layout option keeps the pages side by side in the text, so the left one is found at
        // the smaller offset.
        const std::string text =
            Output({"pdftotext", "-layout", "-f", number, "-l", number, current, "-"});
        const std::size_t left = text.find("Page " + std::to_string(sheets[sheet - 1].first));
        const std::size_t right = text.find("Page " + std::to_string(sheets[sheet - 1].second));
        ASSERT_NE(left, std::string::npos) << text;
        ASSERT_NE(right, std::string::npos) << text;
        EXPECT_LT(left, right) << text;
    }
    view->EnsurePageDrawn();
    Shot(*application->Frame(), "booklet-sheet");
}

TEST_F(ToolCommandsTest, HandoutsOfFourPagesMakeThreeSheets) {
    const std::filesystem::path file = folder / "ten.pdf";
    Testing::WriteNumberedPdf(file, 10);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    Run(Command::kCreateHandout, [](QDialog& dialog) {
        Shot(dialog, "handout-dialog");
        dialog.accept();
    });
    ASSERT_EQ(view->PageCount(), 3);
    const std::string text =
        Output({"pdftotext", "-f", "3", "-l", "3", view->Doc().CurrentFile().string(), "-"});
    EXPECT_NE(text.find("Page 9"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 10"), std::string::npos) << text;
    // Page 8 fills the last cell of sheet 2, so finding it here would mean the cells had shifted.
    EXPECT_EQ(text.find("Page 8"), std::string::npos) << text;
}

} // namespace
} // namespace Vantrel::QST
