// The custom Excel dialogs behind the bar's Calculate and Types... buttons.
#include "app/view/CustomExcelDialogs.h"

#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellStrings.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/CustomExcelChoices.h"
#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/WorkingTemplate.h"
#include "sources/document/C_Document.h"
#include "writers/sheet/CustomRowLines.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace Vantrel::QST {

namespace {

// The template's column types (its first KVLines entries); none without template lines.
std::vector<std::u16string> TemplateTypes(const C_PDF_Doc& doc) {
    // The count is clamped because KVLines is -1 after the template is cleared, and an unclamped
    // value could run past the type array. The result is a copy, so editing it leaves the document
    // alone.
    const C_Minimal_4_Conversion_Document* document = doc.ConversionDocument();
    if (document == nullptr || !doc.CustomExcelFlags().templateLines) {
        return {};
    }
    const auto count = static_cast<std::size_t>(
        std::clamp(document->excelParams.KVLines, 0, ExcelParams::kMaxVLines));
    return {document->excelParams.aVLineTypes.begin(),
            document->excelParams.aVLineTypes.begin() + static_cast<std::ptrdiff_t>(count)};
}

QString ColumnText(int number, const std::u16string& type) {
    return QString::fromStdU16String(ColumnLineText(number, type));
}

} // namespace

// Builds the three rule buttons in the order Calculate reads them: 0 Standard, 1 document lines, 2
// key column. The widgets made without a parent get the dialog as owner once they are added to its
// layout.
CalcCustHLines::CalcCustHLines(C_PDF_Doc& doc, QWidget* parent)
    : QDialog(parent), doc(doc), keyColumns(new QListWidget), progress(new QProgressBar) {
    setWindowTitle(QStringLiteral("Select Rule to Calc Custom Hor Lines"));
    auto* layout = new QVBoxLayout(this);
    for (const char* text :
         {"&Standard", "Use &Document Horizontal Lines", "Select &Key Column from the List:"}) {
        auto* button = new QRadioButton(QString::fromLatin1(text));
        rules.push_back(button);
        layout->addWidget(button);
    }
    rules[0]->setChecked(true);
    layout->addWidget(keyColumns);
    const std::vector<std::u16string> types = TemplateTypes(doc);
    for (std::size_t i = 0; i < types.size(); ++i) {
        // The rows count from 0 but the texts from 1, so row 0 reads as column 1; Calculate adds
        // the same 1 again.
        keyColumns->addItem(LoadResourceText(kStrColumnNumber).arg(i + 1));
    }
    // Without template columns there is no key to pick, so the third rule cannot be chosen.
    if (types.empty()) {
        rules[2]->setEnabled(false);
        keyColumns->setEnabled(false);
    }
    progress->hide();
    layout->addWidget(progress);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Calc&ulate"), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Calculate(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool CalcCustHLines::Calculate() {
    C_Document* source = doc.SourceDocument();
    // With no source document there are no pages to compute, and the dialog is accepted at once.
    if (source == nullptr) {
        QDialog::accept();
        return true;
    }
    RowLineRule rule = RowLineRule::Standard;
    // The key column counts from 1; it stays 0 for the two rules that do not use one.
    std::int32_t keyColumn = 0;
    if (rules[1]->isChecked()) {
        rule = RowLineRule::DocumentLines;
    } else if (rules[2]->isChecked()) {
        rule = RowLineRule::KeyColumn;
        // currentRow is -1 while nothing is selected. The dialog then stays open after the
        // warning, so a column can still be chosen.
        if (keyColumns->currentRow() < 0) {
            ShowWarningMessageByIdOwned(this, kStrKeyColumnNotSelected);
            progress->hide();
            return false;
        }
        keyColumn = keyColumns->currentRow() + 1;
    }
    progress->setRange(0, source->PageCount());
    progress->show();
    static_cast<void>(
        CalculateRowLines(source->Source(), rule, keyColumn, [this](std::int32_t page) {
            progress->setValue(page);
            // The calculation runs inside this call, so pending events are handled here to let the
            // bar repaint. User input is held back, which keeps a second click on Calculate or
            // Cancel from arriving in the middle of the run.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        }));
    progress->hide();
    QDialog::accept();
    return true;
}

// Works on the copy in columnTypes, whose index is also the row in the columns list. StoreTypes is
// the one step that writes the copy back to the document.
ColumnTypesDlg::ColumnTypesDlg(C_PDF_Doc& doc, QWidget* parent)
    : QDialog(parent), doc(doc), columns(new QListWidget), types(new QListWidget),
      columnTypes(TemplateTypes(doc)) {
    setWindowTitle(QStringLiteral("Choose appropriate types for the columns"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select a column in the list ...")));
    layout->addWidget(columns);
    layout->addWidget(new QLabel(QStringLiteral("... and change its type if necessary")));
    layout->addWidget(types);
    for (std::size_t i = 0; i < columnTypes.size(); ++i) {
        columns->addItem(ColumnText(static_cast<int>(i + 1), columnTypes[i]));
    }
    if (doc.ConversionDocument() != nullptr) {
        // The order must be that of ColumnTypeIndex, since a row of this list is passed on as the
        // type index.
        for (const std::uint32_t id : {kStrDefaultType, kStrTextType, kStrSkipColumnType}) {
            types->addItem(LoadResourceText(id));
        }
    }
    auto* buttons = new QDialogButtonBox;
    saveButton =
        buttons->addButton(QStringLiteral("&Save as Template"), QDialogButtonBox::ActionRole);
    saveButton->setEnabled(doc.ConversionDocument() != nullptr);
    connect(saveButton, &QPushButton::clicked, this, [this] { SaveAsTemplate(); });
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ColumnTypesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(columns, &QListWidget::currentRowChanged, this, [this] { ColumnChosen(); });
    // A click is listened for, not a change of row, so that the row set by ColumnChosen does not
    // count as a choice and a click on the row already selected still does.
    connect(types, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseType(this->types->row(item)); });
}

// Shows the type of the newly selected column. The row is -1 when the selection is lost, and the
// types list then keeps its row.
void ColumnTypesDlg::ColumnChosen() {
    const int column = columns->currentRow();
    if (column >= 0 && static_cast<std::size_t>(column) < columnTypes.size()) {
        // The list's signals are blocked while its row follows the column, as the code is showing
        // a type here and not choosing one.
        QSignalBlocker quiet(types);
        types->setCurrentRow(ColumnTypeIndex(columnTypes[static_cast<std::size_t>(column)]));
    }
}

void ColumnTypesDlg::ChooseType(int typeIndex) {
    const int column = columns->currentRow();
    if (column < 0 || static_cast<std::size_t>(column) >= columnTypes.size()) {
        ShowWarningMessageById(kStrSelectColumnFirst);
        return;
    }
    // An index outside the list is dropped here, because ColumnTypeCode would turn it into "D" and
    // overwrite the column's type.
    if (typeIndex < 0 || typeIndex > 2) {
        return;
    }
    std::u16string& type = columnTypes[static_cast<std::size_t>(column)];
    type = std::u16string(ColumnTypeCode(typeIndex));
    // The line is rebuilt from the new type: row 2 with type index 1 stores "@" and shows "Column
    // 3  - Text format".
    columns->item(column)->setText(ColumnText(column + 1, type));
    columns->setCurrentRow(column);
    QSignalBlocker quiet(types);
    types->setCurrentRow(typeIndex);
}

// Copies the working types over the start of the template's type array. KVLines and the entries
// behind the copied ones stay as they are, and the smaller of the two sizes keeps the copy inside
// the array. Returns null when there is no document to store in.
C_Minimal_4_Conversion_Document* ColumnTypesDlg::StoreTypes() {
    C_Minimal_4_Conversion_Document* document = doc.ConversionDocument();
    if (document != nullptr) {
        const std::size_t count =
            std::min(columnTypes.size(), document->excelParams.aVLineTypes.size());
        std::copy_n(columnTypes.begin(), count, document->excelParams.aVLineTypes.begin());
    }
    return document;
}

bool ColumnTypesDlg::SaveAsTemplate() {
    // The working template takes the types as OK would; the dialog stays open. A failure is
    // reported by the save itself.
    const C_Minimal_4_Conversion_Document* document = StoreTypes();
    // The types are already in the document at this point, so a failed save or a later Cancel does
    // not take them back.
    return document != nullptr && SaveWorkingTemplate(*document);
}

void ColumnTypesDlg::accept() {
    // The types are stored before the dialog closes, so code that runs on acceptance finds them in
    // the document.
    static_cast<void>(StoreTypes());
    QDialog::accept();
}

} // namespace Vantrel::QST
