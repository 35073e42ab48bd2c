/*
 * Lets the user build an ordered list of documents to merge from the open ones, and name the file
 * to save to. Each row shows a short name but carries the full one, which is what travels from the
 * left list to the right one and finally into the result. Changes to the right list end in
 * UpdateButtons, which keeps the buttons in step with the selection and the count. Unlike the
 * lists, the results are stored: namesOut and target are filled only by accept, so they mean
 * nothing before OK.
 */
#include "app/edit/CDlgMerge.h"

#include "app/edit/EditDialogParts.h"
#include "app/shell/MessageBoxes.h"
#include "platform/ui/FileDialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vantrel::QST {

namespace {

// The item data role that holds the full name, since the visible text is cut to its last part.
constexpr int kFullName = Qt::UserRole;

// "/docs/a.pdf" shows as "a.pdf"; a title without a slash shows whole. The tooltip tells apart
// files of the same name in different folders. The item has no owner until a list takes it.
QListWidgetItem* Entry(const QString& fullName) {
    const qsizetype slash = fullName.lastIndexOf(QLatin1Char('/'));
    auto* item = new QListWidgetItem(slash < 0 ? fullName : fullName.mid(slash + 1));
    item->setData(kFullName, fullName);
    item->setToolTip(fullName);
    return item;
}

} // namespace

CDlgMerge::CDlgMerge(QWidget* parent, const QStringList& openNames) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Merge PDF Files"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    opened = Named(new QListWidget(this), 1793);
    merge = Named(new QListWidget(this), 1794);
    for (const QString& name : openNames) {
        opened->addItem(Entry(name));
    }
    add = Named(new QPushButton(QStringLiteral("Add >>"), this), 1795);
    remove = Named(new QPushButton(QStringLiteral("<< Remove"), this), 1796);
    up = Named(new QPushButton(QStringLiteral("Up"), this), 1797);
    down = Named(new QPushButton(QStringLiteral("Down"), this), 1798);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {add, remove, up, down}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Opened Files:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Files to be Merged:"), this), 0, 2);
    grid->addWidget(opened, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(merge, 1, 2);
    layout->addLayout(grid);
    auto* targetRow = new QGridLayout;
    targetRow->addWidget(new QLabel(QStringLiteral("Save Merged file as:"), this), 0, 0);
    targetEdit = Named(new QLineEdit(this), 1799);
    auto* browse = Named(new QPushButton(QStringLiteral("..."), this), 1789);
    browse->setMaximumWidth(40);
    targetRow->addWidget(targetEdit, 0, 1);
    targetRow->addWidget(browse, 0, 2);
    layout->addLayout(targetRow);
    AddOkCancel(*this, *layout);
    // Found by its control name, so this must follow AddOkCancel and come before the first
    // UpdateButtons, which uses the pointer unchecked.
    ok = findChild<QPushButton*>(QStringLiteral("ctl1"));

    connect(opened, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(opened, &QListWidget::itemDoubleClicked, this, [this] { AddSelected(); });
    connect(merge, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(merge, &QListWidget::itemDoubleClicked, this, [this] { RemoveSelected(); });
    connect(add, &QPushButton::clicked, this, [this] { AddSelected(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
    // Starts with no open document selected, which leaves Add disabled. UpdateButtons is called as
    // well because setting a row that is already current sends no signal.
    opened->setCurrentRow(-1);
    UpdateButtons();
}

void CDlgMerge::UpdateButtons() {
    add->setEnabled(opened->currentItem() != nullptr);
    const int row = merge->currentRow();
    const bool selected = merge->currentItem() != nullptr;
    remove->setEnabled(selected);
    // In a list of three, row 0 can only go down, row 2 only up, and row 1 both ways.
    up->setEnabled(selected && row > 0);
    down->setEnabled(selected && row + 1 < merge->count());
    ok->setEnabled(merge->count() > 1);
}

void CDlgMerge::AddSelected() {
    const QListWidgetItem* item = opened->currentItem();
    if (item == nullptr) {
        ShowErrorMessage(u"No item is currently selected.");
        return;
    }
    // An item can belong to one list only, so a new one is made from the full name. Nothing looks
    // for duplicates, so adding the same document again gives a second row.
    merge->addItem(Entry(item->data(kFullName).toString()));
    merge->setCurrentRow(merge->count() - 1);
    UpdateButtons();
}

void CDlgMerge::RemoveSelected() {
    const int row = merge->currentRow();
    if (merge->currentItem() == nullptr) {
        ShowErrorMessage(u"No item is currently selected.");
        return;
    }
    // takeItem hands ownership to the caller, so the item must be deleted here.
    delete merge->takeItem(row);
    // Selects the row that moved up into the gap, or the new last row: removing row 2 of three
    // selects row 1. Removing the only row gives -1, which is no selection.
    merge->setCurrentRow(std::min(row, merge->count() - 1));
    UpdateButtons();
}

// A step past either end is ignored. Moving A one down in A, B, C takes it out, leaving B, C, and
// inserts it at row 1, giving B, A, C; the target row is the same number before and after the
// removal.
void CDlgMerge::MoveSelected(int step) {
    const int row = merge->currentRow();
    const int to = row + step;
    if (merge->currentItem() == nullptr || to < 0 || to >= merge->count()) {
        return;
    }
    QListWidgetItem* item = merge->takeItem(row);
    merge->insertItem(to, item);
    merge->setCurrentRow(to);
    UpdateButtons();
}

void CDlgMerge::SelectOpen(int row) {
    opened->setCurrentRow(row);
}

void CDlgMerge::SelectMerge(int row) {
    merge->setCurrentRow(row);
}

void CDlgMerge::SetTargetText(const QString& text) {
    targetEdit->setText(text);
}

void CDlgMerge::Browse() {
    if (const std::optional<std::filesystem::path> chosen =
            Ui::GetSaveFilePath(this, QStringLiteral("Save Merged file as"),
                                QStringLiteral("PDF Files (*.pdf)"), targetEdit->text())) {
        targetEdit->setText(QString::fromStdString(chosen->string()));
    }
}

void CDlgMerge::accept() {
    // The OK button is disabled in this case, but accept can also be called directly.
    if (merge->count() < 2) {
        return;
    }
    // Cleared first so that accepting again does not append to an earlier result. The names must
    // be complete before NormaliseTargetPath, which searches them for a folder.
    namesOut.clear();
    for (int row = 0; row < merge->count(); ++row) {
        namesOut.push_back(merge->item(row)->data(kFullName).toString());
    }
    target = NormaliseTargetPath(targetEdit->text(), namesOut, QDir::homePath().toStdString());
    QDialog::accept();
}

// With "/docs/a.pdf" as the first name that has a folder, "report" becomes "/docs/report.pdf".
std::filesystem::path NormaliseTargetPath(const QString& typed,
                                          const QStringList& namesOut,
                                          const std::filesystem::path& fallbackFolder) {
    QString text = typed.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    if (!text.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        text += QStringLiteral(".pdf");
    }
    std::filesystem::path path = text.toStdString();
    // A typed slash means the user chose the folder, so even a relative path such as "out/x.pdf"
    // is returned as it is.
    if (text.contains(QLatin1Char('/'))) {
        return path;
    }
    for (const QString& name : namesOut) {
        const std::filesystem::path named = name.toStdString();
        // Titles of untitled documents have no folder and are passed over.
        if (named.has_parent_path() && named.is_absolute()) {
            return named.parent_path() / path;
        }
    }
    return fallbackFolder / path;
}

} // namespace Vantrel::QST
