#pragma once

#include "platform/office/ExcelWorkbookModel.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace Vantrel::QST {

// How a page of the Excel target wizard was closed.
inline constexpr int kWizardBack = 12323;
inline constexpr int kWizardNext = 12324;
inline constexpr int kWizardFinish = 12325;
inline constexpr int kWizardCancel = 2;

// The wizard's page flow: shows page `step` (0 file, 1 sheet, 2 cell) through showPage until a
// page finishes or cancels; Next and Back move between the pages, any other result shows the
// same page again. Returns the last page's result.
[[nodiscard]] int RunWizardSteps(const std::function<int(int step)>& showPage);

// "Choose File...": an existing workbook (typed or found with Browse) or, with the box empty, a
// new one. A name that is not a file, or a file that is not a workbook, is told and the page
// stays; Cancel drops only the workbook this page opened.
class Conv2ExcelFileDlg final : public QDialog {
  public:
    explicit Conv2ExcelFileDlg(QWidget* parent);

    [[nodiscard]] QLineEdit& FileEdit() const { return *edit; }
    void OnBrowse();
    void OnNext();
    void OnCancel();
    // The workbook opened or added by the last Next; null before and after Cancel.
    [[nodiscard]] Platform::Office::ExcelWorkbookModel* Workbook() const { return workbook.get(); }
    // The file it was read from (none for a new workbook).
    [[nodiscard]] const std::optional<std::filesystem::path>& File() const { return file; }

  private:
    QLineEdit* edit;
    std::unique_ptr<Platform::Office::ExcelWorkbookModel> workbook;
    std::optional<std::filesystem::path> file;
};

// "Select Sheet...": the workbook's sheets by name; Next only with a sheet chosen.
class Conv2ExcelSheetDlg final : public QDialog {
  public:
    explicit Conv2ExcelSheetDlg(QWidget* parent);

    // Lists the workbook's sheets and selects the one chosen before (the first when it is gone).
    void Fill(const Platform::Office::ExcelWorkbookModel& workbook);
    [[nodiscard]] QListWidget& Sheets() const { return *list; }
    [[nodiscard]] QPushButton& NextButton() const { return *next; }
    void OnNext();
    // The sheet chosen (from 1).
    [[nodiscard]] std::int32_t Sheet() const { return selectedSheet + 1; }

  private:
    QListWidget* list;
    QPushButton* next;
    int selectedSheet = 0;
};

// "Choose Cell...": the cell the data starts at, as typed (B7), handed on unchanged.
class Conv2ExcelCellDlg final : public QDialog {
  public:
    explicit Conv2ExcelCellDlg(QWidget* parent);

    [[nodiscard]] QLineEdit& CellEdit() const { return *edit; }
    void OnFinish();
    [[nodiscard]] const std::string& StartCell() const { return startCell; }

  private:
    QLineEdit* edit;
    std::string startCell;
};

// The Excel target wizard: the three pages shown one after the other (their pages own their
// values, kept when the user goes back). After kWizardFinish the caller takes the workbook,
// its file, the sheet and the start cell.
class Conv2ExcelDlg {
  public:
    explicit Conv2ExcelDlg(QWidget* parent);

    int DoModal();
    [[nodiscard]] Conv2ExcelFileDlg& FilePage() { return filePage; }
    [[nodiscard]] Conv2ExcelSheetDlg& SheetPage() { return sheetPage; }
    [[nodiscard]] Conv2ExcelCellDlg& CellPage() { return cellPage; }
    // Shows one page and gives its result; tests drive the pages through it.
    std::function<int(int step)> showPage;

  private:
    int ShowPage(int step);

    Conv2ExcelFileDlg filePage;
    Conv2ExcelSheetDlg sheetPage;
    Conv2ExcelCellDlg cellPage;
};

} // namespace Vantrel::QST
