/*
 * Tests the Excel target wizard without a user. The page flow is checked by feeding RunWizardSteps
 * a list of answers and recording which pages it asks for. The pages are then tested one by one:
 * the test fills their boxes and calls OnNext, OnCancel or OnFinish directly, so no page is run
 * modally, and reads the outcome from result() and the getters. Workbooks are written to the
 * fixture's folder or built in memory.
 */
#include "app/convert/Conv2ExcelDlg.h"

#include "app/view/testing/ViewerFixture.h"
#include "platform/office/XlsxWorkbookWriter.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {
namespace {

TEST(ExcelTargetWizard, PageFlowFollowsNextBackFinishAndCancel) {
    struct S_Case {
        const char* name;
        std::vector<int> results; // what the pages shown in turn answer
        std::vector<int> steps;   // the pages shown
        int last;
    };
    // A result that is none of the four wizard codes.
    const int other = 7;
    const std::vector<S_Case> cases = {
        {"straight through", {kWizardNext, kWizardNext, kWizardFinish}, {0, 1, 2}, kWizardFinish},
        {"back and forth",
         {kWizardNext, kWizardBack, kWizardNext, kWizardNext, kWizardBack, kWizardNext,
          kWizardFinish},
         {0, 1, 0, 1, 2, 1, 2},
         kWizardFinish},
        {"cancel on the file page", {kWizardCancel}, {0}, kWizardCancel},
        {"cancel on the sheet page", {kWizardNext, kWizardCancel}, {0, 1}, kWizardCancel},
        {"cancel on the cell page",
         {kWizardNext, kWizardNext, kWizardCancel},
         {0, 1, 2},
         kWizardCancel},
        {"another result shows the page again",
         {other, kWizardNext, kWizardBack, kWizardNext, other, kWizardNext, kWizardFinish},
         {0, 0, 1, 0, 1, 1, 2},
         kWizardFinish},
        {"back on the file page stays there", {kWizardBack, kWizardCancel}, {0, 0}, kWizardCancel},
    };
    for (const S_Case& c : cases) {
        // Each row pairs the answers with the pages they must lead to; the two lists have equal
        // length, because each page shown uses up one answer.
        SCOPED_TRACE(c.name);
        std::vector<int> shown;
        std::size_t next = 0;
        const int last = RunWizardSteps([&](int step) {
            shown.push_back(step);
            // Once the answers run out the flow is cancelled, so a flow that shows too many pages
            // fails the comparison below instead of looping for ever.
            return next < c.results.size() ? c.results[next++] : kWizardCancel;
        });
        EXPECT_EQ(shown, c.steps);
        EXPECT_EQ(last, c.last);
    }
}

class ExcelTargetPagesTest : public Testing::ViewerTest {};

// A workbook of three sheets, the second holding a cell.
std::filesystem::path ThreeSheetBook(const Testing::TempDir& folder) {
    // The naming and value calls take no sheet number and act on the sheet added last, so each
    // must follow its AddSheetAfter.
    Platform::Office::ExcelWorkbookModel book;
    book.SetSheetName(u"First");
    book.AddSheetAfter(1);
    book.SetSheetName(u"Second");
    book.SetValue(1, 1, u"'kept");
    book.AddSheetAfter(2);
    book.SetSheetName(u"Third");
    const std::filesystem::path file = folder / "book.xlsx";
    // EXPECT and not ASSERT, because an ASSERT can only be used in a function returning void.
    EXPECT_EQ(Platform::Office::WriteXlsxWorkbook(book, file), "");
    return file;
}

TEST_F(ExcelTargetPagesTest, TheFilePageOpensAWorkbookOrStaysOnAMistypedName) {
    Conv2ExcelFileDlg page(nullptr);
    // A name that is no file is told, and the page stays (no new workbook is taken for it).
    page.FileEdit().setText(QString::fromStdString((folder / "mistyped.xlsx").string()));
    // The answer is given beforehand, because OnNext does not return until its message box is
    // closed.
    responder.Answer(QStringLiteral("ok"));
    page.OnNext();
    EXPECT_NE(LastDialogText().find("File doesn't exist"), std::string::npos) << LastDialogText();
    // The page was never closed, so its result is still the initial one.
    EXPECT_NE(page.result(), kWizardNext);
    EXPECT_EQ(page.Workbook(), nullptr);
    // A file that is no workbook is told with its reason.
    const std::filesystem::path text = folder / "notes.xlsx";
    // The name ends in .xlsx and the file exists, so it passes the file test and fails only when
    // it is read.
    std::ofstream(text) << "not a workbook";
    page.FileEdit().setText(QString::fromStdString(text.string()));
    responder.Answer(QStringLiteral("ok"));
    page.OnNext();
    // Still null from the start: the failed read stayed in OnNext's local model.
    EXPECT_EQ(page.Workbook(), nullptr);
    // The workbook is opened with its sheets.
    const std::filesystem::path book = ThreeSheetBook(folder);
    page.FileEdit().setText(QString::fromStdString(book.string()));
    page.OnNext();
    EXPECT_EQ(page.result(), kWizardNext);
    // ASSERT, since the next line would go through a null pointer.
    ASSERT_NE(page.Workbook(), nullptr);
    EXPECT_EQ(page.Workbook()->SheetCount(), 3);
    EXPECT_EQ(page.File(), book);
    // An empty box gives a new workbook; Cancel drops what the page opened.
    page.FileEdit().clear();
    // The new model replaces the three-sheet one, and File() loses its path along with it.
    page.OnNext();
    ASSERT_NE(page.Workbook(), nullptr);
    EXPECT_EQ(page.Workbook()->SheetCount(), 1);
    EXPECT_FALSE(page.File().has_value());
    page.OnCancel();
    EXPECT_EQ(page.result(), kWizardCancel);
    EXPECT_EQ(page.Workbook(), nullptr);
}

// Fills one page twice from the same workbook, to show that the choice is held by the page and not
// by its list.
TEST_F(ExcelTargetPagesTest, TheSheetPageNeedsASheetAndKeepsTheOneChosen) {
    Platform::Office::ExcelWorkbookModel book;
    book.SetSheetName(u"First");
    book.AddSheetAfter(1);
    book.SetSheetName(u"Second");
    book.AddSheetAfter(2);
    book.SetSheetName(u"Third");
    Conv2ExcelSheetDlg page(nullptr);
    page.Fill(book);
    ASSERT_EQ(page.Sheets().count(), 3);
    EXPECT_EQ(page.Sheets().item(1)->text(), QStringLiteral("Second"));
    // Nothing was chosen before, so the first sheet is current.
    EXPECT_EQ(page.Sheets().currentRow(), 0);
    // Without a sheet chosen, Next is off and does nothing.
    page.Sheets().setCurrentRow(-1);
    EXPECT_FALSE(page.NextButton().isEnabled());
    // Called directly, past the disabled button, to test OnNext's own check of the row.
    page.OnNext();
    EXPECT_NE(page.result(), kWizardNext);
    page.Sheets().setCurrentRow(1);
    EXPECT_TRUE(page.NextButton().isEnabled());
    page.OnNext();
    EXPECT_EQ(page.result(), kWizardNext);
    // Row 1 of the list is sheet 2, as Sheet() counts from 1.
    EXPECT_EQ(page.Sheet(), 2);
    // Coming back shows the second sheet chosen.
    page.Fill(book);
    EXPECT_EQ(page.Sheets().currentRow(), 1);
    // The cell page trims the blanks around the typed name and keeps the rest.
    Conv2ExcelCellDlg cell(nullptr);
    cell.CellEdit().setText(QStringLiteral(" B7 "));
    cell.OnFinish();
    EXPECT_EQ(cell.result(), kWizardFinish);
    EXPECT_EQ(cell.StartCell(), "B7");
}

} // namespace
} // namespace Vantrel::QST
