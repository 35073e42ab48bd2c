/*
 * Collects new bookmarks in a table before they are handed over in one go. The rows of the list
 * widget and the vector "entries" run in parallel, so row i shows entries[i], and code that adds
 * or removes a line has to change both. The form below the table holds one line at a time: picking
 * a row fills it, and saving turns it back into a row and an entry. The caption of the save button
 * and the flag "adding" decide what a press does. Result() gets its content only when accept()
 * runs.
 */
#include "app/tools/CDlgBookmark.h"

#include "app/edit/EditDialogParts.h"
#include "platform/ui/FileDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Vantrel::QST {

namespace {

// The position is the type number: it is the index in the type box, the value in
// BookmarkEntry::type and the case in the switches below. 0 takes a page, 1 a web address and 2 a
// file, so a new order here needs the same change there.
constexpr const char* kTypeNames[] = {"Go to Page", "World Wide Web Link", "Open File"};

} // namespace

CDlgBookmark::CDlgBookmark(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Bookmarks"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Bookmark List:"), this));
    list = Named(new QTreeWidget(this), 1779);
    list->setColumnCount(3);
    list->setHeaderLabels(
        {QStringLiteral("Label"), QStringLiteral("Action Type"), QStringLiteral("Destination")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->resizeSection(0, 100);
    list->header()->resizeSection(1, 120);
    list->header()->setDefaultAlignment(Qt::AlignCenter);
    list->setMinimumHeight(140);
    column->addWidget(list);

    auto* buttons = new QHBoxLayout;
    newButton = Named(new QPushButton(QStringLiteral("New Bookmark"), this), 1775);
    removeButton = Named(new QPushButton(QStringLiteral("Remove"), this), 1776);
    removeAllButton = Named(new QPushButton(QStringLiteral("Remove All"), this), 1777);
    saveButton = Named(new QPushButton(QStringLiteral("Edit|Save Item"), this), 1778);
    for (QPushButton* button : {newButton, removeButton, removeAllButton, saveButton}) {
        // A push button in a QDialog is auto-default unless told otherwise, and Enter in one of
        // the line edits could then press it.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);

    auto* form = new QGridLayout;
    labelEdit = Named(new QLineEdit(QStringLiteral("Bookmark1"), this), 1783);
    typeBox = Named(new QComboBox(this), 1780);
    for (const char* name : kTypeNames) {
        typeBox->addItem(QString::fromLatin1(name));
    }
    pageEdit = Named(new QLineEdit(QStringLiteral("1"), this), 1781);
    addressEdit = Named(new QLineEdit(this), 1782);
    fileEdit = Named(new QLineEdit(this), 1704);
    browseButton = Named(new QPushButton(QStringLiteral("..."), this), 1723);
    browseButton->setAutoDefault(false);
    form->addWidget(new QLabel(QStringLiteral("Label:"), this), 0, 0);
    form->addWidget(labelEdit, 0, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Type:"), this), 1, 0);
    form->addWidget(typeBox, 1, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Page:"), this), 2, 0);
    form->addWidget(pageEdit, 2, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("URL:"), this), 3, 0);
    form->addWidget(addressEdit, 3, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("File:"), this), 4, 0);
    form->addWidget(fileEdit, 4, 1);
    form->addWidget(browseButton, 4, 2);
    column->addLayout(form);
    AddOkCancel(*this, *column);
    // AddOkCancel makes this button, so the lookup by name has to come after it. The OK button
    // then serves as "Apply".
    applyButton = findChild<QPushButton*>(QStringLiteral("ctl1"));
    applyButton->setText(QStringLiteral("Apply"));

    connect(newButton, &QPushButton::clicked, this, [this] { NewBookmark(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(removeAllButton, &QPushButton::clicked, this, [this] { RemoveAll(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { SaveOrEditItem(); });
    connect(browseButton, &QPushButton::clicked, this, [this] { BrowseFile(); });
    // Connected after the type box was filled, because adding the first item already changes the
    // current index and would run OnTypeChanged during set-up.
    connect(typeBox, &QComboBox::currentIndexChanged, this, [this] { OnTypeChanged(); });
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    // At first only the list, "New Bookmark" and Cancel are enabled.
    for (QWidget* control : std::initializer_list<QWidget*>{
             labelEdit, typeBox, pageEdit, addressEdit, fileEdit, browseButton, removeButton,
             removeAllButton, saveButton, applyButton}) {
        control->setEnabled(false);
    }
}

QString CDlgBookmark::TypeName(int type) {
    // The clamp keeps the index inside the table, so -1, which a combo box gives when nothing is
    // chosen, reads the first name.
    return QString::fromLatin1(kTypeNames[std::clamp(type, 0, 2)]);
}

// Switches the form on or off. The destination fields are all disabled first and then just the one
// that fits the chosen type is enabled, so a change from page to file leaves no page field open.
void CDlgBookmark::SetEditState(bool on) {
    labelEdit->setEnabled(on);
    typeBox->setEnabled(on);
    for (QWidget* field :
         std::initializer_list<QWidget*>{fileEdit, pageEdit, addressEdit, browseButton}) {
        field->setEnabled(false);
    }
    if (!on) {
        return;
    }
    switch (typeBox->currentIndex()) {
    case 0:
        pageEdit->setEnabled(true);
        break;
    case 1:
        addressEdit->setEnabled(true);
        break;
    default:
        fileEdit->setEnabled(true);
        browseButton->setEnabled(true);
        break;
    }
}

// Apply and "Remove All" need at least one line. "Remove" depends on the selection instead and is
// set by the callers.
void CDlgBookmark::UpdateListButtons() {
    const bool any = list->topLevelItemCount() > 0;
    removeAllButton->setEnabled(any);
    applyButton->setEnabled(any);
}

void CDlgBookmark::NewBookmark() {
    // Set before the selection is cleared: clearSelection() can run OnSelectionChanged, which
    // reads this flag and would otherwise empty and disable the form. With nothing selected no
    // signal comes, so the button and form states are set here as well.
    adding = true;
    list->clearSelection();
    saveButton->setText(QStringLiteral("Save Item"));
    saveButton->setEnabled(true);
    SetEditState(true);
    // The number moves on at each press, whether or not the line is saved, and a removed line does
    // not give its number back: the first press offers Bookmark1, the next Bookmark2.
    labelEdit->setText(QStringLiteral("Bookmark%1").arg(nextNumber++));
    pageEdit->setText(typeBox->currentIndex() == 0 ? QStringLiteral("1") : QString());
    addressEdit->clear();
    fileEdit->clear();
}

void CDlgBookmark::OnTypeChanged() {
    SetEditState(true);
    // The page goes back to 1 for a page target and is emptied for the others. Text in the address
    // and file fields stays, but SaveItem reads only the field of the chosen type.
    pageEdit->setText(typeBox->currentIndex() == 0 ? QStringLiteral("1") : QString());
}

void CDlgBookmark::BrowseFile() {
    const std::optional<std::filesystem::path> file = Ui::GetOpenFilePath(
        this, QStringLiteral("Select a file as target"), QStringLiteral("All Files (*)"));
    // No path comes back when the choice is cancelled, and the present text then stays.
    if (file) {
        fileEdit->setText(QString::fromStdString(file->string()));
    }
}

// Inserts the form as a new line at index and does not replace what is there; SaveOrEditItem
// removes the old line when editing. Only the destination of the chosen type goes into the entry,
// as page for type 0 and as target for the others.
bool CDlgBookmark::SaveItem(int index) {
    BookmarkEntry entry;
    entry.type = typeBox->currentIndex();
    entry.label = labelEdit->text().toStdU16String();
    QString destination;
    switch (entry.type) {
    case 0:
        entry.page = pageEdit->text().toStdU16String();
        destination = pageEdit->text();
        break;
    case 1:
        entry.target = addressEdit->text().toStdU16String();
        destination = addressEdit->text();
        break;
    default:
        entry.target = fileEdit->text().toStdU16String();
        destination = fileEdit->text();
        break;
    }
    auto* item = new QTreeWidgetItem({labelEdit->text(), TypeName(entry.type), destination});
    for (int column = 0; column < 3; ++column) {
        item->setTextAlignment(column, Qt::AlignCenter);
    }
    // Clamped before both inserts, so the row and the entry go to the same place. An index equal
    // to the line count appends.
    index = std::clamp(index, 0, list->topLevelItemCount());
    list->insertTopLevelItem(index, item);
    entries.insert(entries.begin() + index, std::move(entry));
    UpdateListButtons();
    removeButton->setEnabled(true);
    saveButton->setText(QStringLiteral("Edit Item"));
    saveButton->setEnabled(true);
    for (QWidget* field : std::initializer_list<QWidget*>{labelEdit, fileEdit, pageEdit,
                                                          addressEdit, browseButton, typeBox}) {
        field->setEnabled(false);
    }
    return true;
}

void CDlgBookmark::SaveOrEditItem() {
    // The caption is the state here. With any other caption the press only opens the form for
    // editing; the next press finds "Save Item" and stores it.
    if (saveButton->text() != QStringLiteral("Save Item")) {
        // Makes the next press replace the current line instead of appending one.
        adding = false;
        saveButton->setText(QStringLiteral("Save Item"));
        SetEditState(true);
        return;
    }
    if (adding) {
        static_cast<void>(SaveItem(list->topLevelItemCount()));
        adding = false;
    } else {
        QTreeWidgetItem* selected = list->currentItem();
        if (selected == nullptr) {
            return;
        }
        const int index = list->indexOfTopLevelItem(selected);
        // Inserting and deleting rows can move the selection, and OnSelectionChanged would then
        // refill the form and read entries while the two lists differ. The signals stay blocked
        // until the end of this branch.
        const QSignalBlocker quiet(list);
        if (SaveItem(index)) {
            // The old line now follows the new one.
            delete list->takeTopLevelItem(index + 1);
            // With A, B, C and B edited, index is 1: the insert gives A, B2, B, C and the old B at
            // index 2 goes from the widget and from entries, leaving A, B2, C.
            entries.erase(entries.begin() + index + 1);
            list->setCurrentItem(list->topLevelItem(index));
        }
    }
    UpdateListButtons();
}

// Brings the form and buttons in line with the selection. With no row selected, a bookmark being
// added keeps its text and stays editable; otherwise the form is emptied and disabled. A selected
// row ends adding and loads its entry.
void CDlgBookmark::OnSelectionChanged() {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) {
        removeButton->setEnabled(false);
        saveButton->setEnabled(adding);
        saveButton->setText(adding ? QStringLiteral("Save Item")
                                   : QStringLiteral("Edit|Save Item"));
        SetEditState(adding);
        if (!adding) {
            labelEdit->clear();
            pageEdit->clear();
            addressEdit->clear();
            fileEdit->clear();
        }
        return;
    }
    const int index = list->indexOfTopLevelItem(selected.front());
    const BookmarkEntry& entry = entries[static_cast<std::size_t>(index)];
    removeButton->setEnabled(true);
    saveButton->setEnabled(true);
    saveButton->setText(QStringLiteral("Edit Item"));
    adding = false;
    {
        // Without the blocker a change of type would run OnTypeChanged, which enables the form and
        // resets the page.
        const QSignalBlocker quiet(typeBox);
        typeBox->setCurrentIndex(entry.type);
    }
    labelEdit->setText(QString::fromStdU16String(entry.label));
    pageEdit->setText(entry.type == 0 ? QString::fromStdU16String(entry.page) : QString());
    addressEdit->setText(entry.type == 1 ? QString::fromStdU16String(entry.target) : QString());
    fileEdit->setText(entry.type == 2 ? QString::fromStdU16String(entry.target) : QString());
}

void CDlgBookmark::RemoveSelected() {
    QTreeWidgetItem* selected = list->currentItem();
    // The current item can outlive its selection, for example after NewBookmark cleared it, so
    // being current is not enough for removal.
    if (selected == nullptr || !selected->isSelected()) {
        return;
    }
    const int index = list->indexOfTopLevelItem(selected);
    delete list->takeTopLevelItem(index);
    entries.erase(entries.begin() + index);
    const int count = list->topLevelItemCount();
    if (count > 0) {
        // The line that moved up is selected next, or the new last one. Removing index 2 of three
        // lines leaves two and selects min(2, 1) = 1.
        list->setCurrentItem(list->topLevelItem(std::min(index, count - 1)));
    }
    UpdateListButtons();
}

void CDlgBookmark::RemoveAll() {
    {
        // With the signal blocked, OnSelectionChanged does not run, so the button and form states
        // are set by hand below. A bookmark being added stays open for saving.
        const QSignalBlocker quiet(list);
        list->clear();
    }
    entries.clear();
    UpdateListButtons();
    removeButton->setEnabled(false);
    saveButton->setEnabled(adding);
    saveButton->setText(adding ? QStringLiteral("Save Item") : QStringLiteral("Edit|Save Item"));
    SetEditState(adding);
}

void CDlgBookmark::accept() {
    // Copied only here, so a cancelled dialog leaves Result() empty.
    result = entries;
    QDialog::accept();
}

} // namespace Vantrel::QST
