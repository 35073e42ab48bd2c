// The Excel target wizard: the workbook, its sheet and the start cell of a conversion into an
// existing workbook.
#include "app/convert/Conv2ExcelDlg.h"

#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellStrings.h"
#include "platform/office/XlsxWorkbookReader.h"
#include "platform/text/Utf.h"
#include "platform/ui/FileDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vantrel::QST {

namespace {

// The row of "< Back", "Next >" (or "Finish") and "Cancel" under a page.
QHBoxLayout* ButtonRow(QPushButton* back, QPushButton* next, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(back);
    row->addWidget(next);
    row->addWidget(cancel);
    // Enter then presses Next, or Finish on the last page, since the caller passes that button as
    // `next`.
    next->setDefault(true);
    return row;
}

} // namespace

int RunWizardSteps(const std::function<int(int step)>& showPage) {
    int step = 0;
    int result = -1;
    while (result != kWizardCancel) {
        if (step < 0 || step > 2) {
            break;
        }
        result = showPage(step);
        if (result == kWizardFinish) {
            break;
        }
        // Next on the last page and Back on the first match neither branch, so `step` stays within
        // 0 to 2 and the same page is shown again. Next, Next, Back, Next, Finish shows the pages
        // 0, 1, 2, 1, 2.
        if (result == kWizardNext && step < 2) {
            ++step;
        } else if (result == kWizardBack && step > 0) {
            --step;
        }
    }
    return result;
}

Conv2ExcelFileDlg::Conv2ExcelFileDlg(QWidget* parent) : QDialog(parent), edit(new QLineEdit) {
    setWindowTitle(QStringLiteral("Choose File..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Existing Excel file:")));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edit, 1);
    auto* browse = new QPushButton(QStringLiteral("Browse"));
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    auto* back = new QPushButton(QStringLiteral("< &Back"));
    // The file page is the first, so there is nothing to go back to; the button is there only to
    // keep the row alike on the three pages.
    back->setEnabled(false);
    auto* next = new QPushButton(QStringLiteral("&Next >"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    layout->addLayout(ButtonRow(back, next, cancel));
    connect(browse, &QPushButton::clicked, this, &Conv2ExcelFileDlg::OnBrowse);
    connect(next, &QPushButton::clicked, this, &Conv2ExcelFileDlg::OnNext);
    connect(cancel, &QPushButton::clicked, this, &Conv2ExcelFileDlg::OnCancel);
}

// Only fills in the box; the file is not read before Next. A dismissed file dialog leaves the
// typed text alone.
void Conv2ExcelFileDlg::OnBrowse() {
    const std::optional<std::filesystem::path> chosen = Ui::GetOpenFilePath(
        this, QStringLiteral("Browse"), QStringLiteral("Excel Files (*.xlsx);;All Files (*)"));
    if (chosen) {
        edit->setText(QString::fromStdString(chosen->string()));
    }
}

// Reads into a local model and takes it over only after success, so a name that fails leaves the
// workbook and file of an earlier Next as they were. An empty box skips the reading and hands on
// the fresh model.
void Conv2ExcelFileDlg::OnNext() {
    const std::string typed = edit->text().trimmed().toStdString();
    auto opened = std::make_unique<Platform::Office::ExcelWorkbookModel>();
    std::optional<std::filesystem::path> from;
    if (!typed.empty()) {
        // With an error code the test does not throw; a path that cannot be examined counts as no
        // file.
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(typed, ignored)) {
            // The page stays, so that a mistyped name is not taken for a new workbook.
            ShowErrorMessageById(kStrFileDoesNotExist);
            edit->selectAll();
            return;
        }
        // An empty string means the workbook was read; other text is the reason shown to the user.
        const std::string why = Platform::Office::ReadXlsxWorkbook(typed, *opened);
        if (!why.empty()) {
            ShowErrorMessage(Platform::Utf8ToUtf16Replacing(why));
            edit->selectAll();
            return;
        }
        from = typed;
    }
    // Workbook and file change together, so File() belongs to Workbook(). The former model is
    // destroyed here: a pointer taken from Workbook() before this Next must not be used again.
    workbook = std::move(opened);
    file = from;
    done(kWizardNext);
}

// Also called by ShowPage when the page was closed without the Cancel button, so it must bear
// being run twice.
void Conv2ExcelFileDlg::OnCancel() {
    workbook.reset();
    file.reset();
    done(kWizardCancel);
}

Conv2ExcelSheetDlg::Conv2ExcelSheetDlg(QWidget* parent)
    : QDialog(parent), list(new QListWidget), next(new QPushButton(QStringLiteral("&Next >"))) {
    setWindowTitle(QStringLiteral("Select Sheet..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    auto* back = new QPushButton(QStringLiteral("< &Back"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    layout->addLayout(ButtonRow(back, next, cancel));
    connect(next, &QPushButton::clicked, this, &Conv2ExcelSheetDlg::OnNext);
    connect(back, &QPushButton::clicked, this, [this] { done(kWizardBack); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(kWizardCancel); });
    // The row is -1 when no sheet is current, which switches Next off.
    connect(list, &QListWidget::currentRowChanged, this,
            [this](int row) { next->setEnabled(row >= 0); });
}

void Conv2ExcelSheetDlg::Fill(const Platform::Office::ExcelWorkbookModel& workbook) {
    // Clearing the list moves its current row but not `selectedSheet`, which only OnNext and the
    // check below change; that is how the earlier choice outlives a refill.
    list->clear();
    for (const Platform::Office::ExcelSheetData& sheet : workbook.Sheets()) {
        list->addItem(QString::fromStdU16String(sheet.name));
    }
    // Another workbook may have fewer sheets: after row 2 of three, a workbook with one sheet
    // starts at row 0.
    if (selectedSheet >= list->count()) {
        selectedSheet = 0;
    }
    list->setCurrentRow(selectedSheet);
    // Set here as well, because the signal comes only when the row changes. With no sheets the row
    // stays -1 and Next stays off.
    next->setEnabled(list->currentRow() >= 0);
}

void Conv2ExcelSheetDlg::OnNext() {
    const int row = list->currentRow();
    if (row < 0) {
        return;
    }
    selectedSheet = row;
    done(kWizardNext);
}

Conv2ExcelCellDlg::Conv2ExcelCellDlg(QWidget* parent) : QDialog(parent), edit(new QLineEdit) {
    setWindowTitle(QStringLiteral("Choose Cell..."));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Starting cell:")));
    row->addWidget(edit, 1);
    layout->addLayout(row);
    auto* back = new QPushButton(QStringLiteral("< &Back"));
    auto* finish = new QPushButton(QStringLiteral("&Finish"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    layout->addLayout(ButtonRow(back, finish, cancel));
    connect(finish, &QPushButton::clicked, this, &Conv2ExcelCellDlg::OnFinish);
    connect(back, &QPushButton::clicked, this, [this] { done(kWizardBack); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(kWizardCancel); });
}

void Conv2ExcelCellDlg::OnFinish() {
    // Only the blanks around the text go (" B7 " gives "B7"). It is not checked to be a cell name,
    // and it may be empty.
    startCell = edit->text().trimmed().toStdString();
    done(kWizardFinish);
}

// The pages are members and also Qt children of `parent`, so the wizard must be destroyed before
// its parent, which would otherwise delete them itself.
Conv2ExcelDlg::Conv2ExcelDlg(QWidget* parent)
    : filePage(parent), sheetPage(parent), cellPage(parent) {}

int Conv2ExcelDlg::ShowPage(int step) {
    // A page closed by Esc or its window's close box cancels the wizard as Cancel does.
    const auto shown = [](QDialog& page) {
        const int result = page.exec();
        // Rejected is 0, which RunWizardSteps would take for an unknown result and show the page
        // again.
        return result == QDialog::Rejected ? kWizardCancel : result;
    };
    switch (step) {
    case 0: {
        const int result = shown(filePage);
        // Esc does not pass through OnCancel, so the workbook is dropped here. After the Cancel
        // button this runs a second time, with nothing left to drop.
        if (result == kWizardCancel) {
            filePage.OnCancel();
        }
        return result;
    }
    case 1:
        // Without a workbook there are no sheets to list, so the flow returns to the file page.
        if (filePage.Workbook() == nullptr) {
            return kWizardBack;
        }
        sheetPage.Fill(*filePage.Workbook());
        return shown(sheetPage);
    default:
        return shown(cellPage);
    }
}

int Conv2ExcelDlg::DoModal() {
    return RunWizardSteps([this](int step) {
        // The hook stands in for ShowPage, so the sheet list is filled here too, before the hook
        // is asked about step 1.
        if (showPage) {
            if (step == 1 && filePage.Workbook() != nullptr) {
                sheetPage.Fill(*filePage.Workbook());
            }
            return showPage(step);
        }
        return ShowPage(step);
    });
}

} // namespace Vantrel::QST
