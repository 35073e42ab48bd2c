/*
 * Gathers the passwords, encryption level and refusals for protecting a document. Changes to the
 * two password boxes or the level run UpdateStates, which decides what can be edited and whether
 * OK is available. OK leads to accept(), which checks the passwords, and the caller then reads the
 * widgets through Choice(). The permission boxes are tied together by position: the table, the
 * array "boxes" and the reads in Choice() share one order.
 */
#include "app/tools/CDlgSecurity.h"

#include "app/edit/EditDialogParts.h"
#include "app/shell/MessageBoxes.h"
#include "app/tools/ToolControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Vantrel::QST {

namespace {

// The permission boxes: the four of "Permissions", then the four advanced ones.
struct PermissionBox {
    int id;
    const char* text;
};
// The position counts, not the id, and the ids are not in sequence. Entries 0 to 3 go to the basic
// group and 4 to 7 to the advanced one, and Choice() reads each by its index, so moving a row
// without changing Choice() would set the wrong refusal.
constexpr PermissionBox kBoxes[8] = {
    {1846, "No Printing"},
    {1848, "No Modifying the Document"},
    {1847, "No Copy and Paste"},
    {1849, "No Modifying Comments"},
    {1852, "No Fill in Form Fields"},
    {1850, "No Printing in Low Resolution"},
    {1853, "No Changes to the Assembly"},
    {1851, "No Screen Reading"},
};

QLineEdit* PasswordEdit(QWidget* parent, int id) {
    auto* edit = Named(new QLineEdit(parent), id);
    // This changes only what is drawn; text() still returns the typed characters, which accept()
    // and Choice() need.
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

// Level and refusals stay as they are. A copied choice has its own strings, so each copy needs its
// own call.
void S_SecurityChoice::ErasePasswords() {
    ErasePassword(userPassword);
    ErasePassword(masterPassword);
}

CDlgSecurity::CDlgSecurity(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Set Password"));
    auto* column = new QVBoxLayout(this);
    openRequired =
        Named(new QCheckBox(QStringLiteral("Password Required to Open Document"), this), 1960);
    openRequired->setChecked(true);
    userEdit = PasswordEdit(this, 1962);
    changeRequired = Named(
        new QCheckBox(QStringLiteral("Password Required to Change Permission and Passwords"), this),
        1842);
    changeRequired->setChecked(true);
    masterEdit = PasswordEdit(this, 1844);
    auto* form = new QFormLayout;
    column->addWidget(openRequired);
    form->addRow(QStringLiteral("User Password:"), userEdit);
    column->addLayout(form);
    column->addWidget(changeRequired);
    auto* masterForm = new QFormLayout;
    masterForm->addRow(QStringLiteral("Master Password:"), masterEdit);
    levelBox = Named(new QComboBox(this), 1845);
    levelBox->addItems({QStringLiteral("40-bit RC4 (Acrobat 3.x, 4.x)"),
                        QStringLiteral("128-bit RC4 (Acrobat 5.0 and up)")});
    // The index is passed on unchanged as S_SecurityChoice::level, so the order of the two items
    // must match its values: 0 for 40 bits, 1 for 128.
    levelBox->setCurrentIndex(1);
    masterForm->addRow(QStringLiteral("Encryption Level:"), levelBox);
    column->addLayout(masterForm);
    auto* groups = new QHBoxLayout;
    auto* basic = new QGroupBox(QStringLiteral("Permissions"), this);
    auto* advanced = new QGroupBox(QStringLiteral("Advanced Permissions (128 bit only)"), this);
    auto* basicColumn = new QVBoxLayout(basic);
    auto* advancedColumn = new QVBoxLayout(advanced);
    for (int i = 0; i < 8; ++i) {
        QGroupBox* group = i < 4 ? basic : advanced;
        boxes[i] = Named(new QCheckBox(QString::fromLatin1(kBoxes[i].text), group), kBoxes[i].id);
        (i < 4 ? basicColumn : advancedColumn)->addWidget(boxes[i]);
    }
    groups->addWidget(basic);
    groups->addWidget(advanced);
    column->addLayout(groups);
    auto* warning = new QLabel(
        QStringLiteral("Warning: This operation may make all modifications on this document "
                       "irreversible! Adding security to a PDF does have standard limitations"),
        this);
    warning->setWordWrap(true);
    column->addWidget(warning);
    AddOkCancel(*this, *column);
    // Looked up after AddOkCancel, which makes the button.
    okButton = findChild<QPushButton*>(QStringLiteral("ctl1"));
    connect(openRequired, &QCheckBox::toggled, this, [this] { UpdateStates(); });
    connect(changeRequired, &QCheckBox::toggled, this, [this] { UpdateStates(); });
    connect(levelBox, &QComboBox::currentIndexChanged, this, [this] { UpdateStates(); });
    // The boxes and the level were set before the signals were connected, so the starting state
    // needs this call.
    UpdateStates();
}

CDlgSecurity::~CDlgSecurity() {
    // QLineEdit keeps its text in a QString: overwrite it before it goes.
    for (QLineEdit* edit : {userEdit, masterEdit}) {
        edit->setText(QString(edit->text().size(), QChar(u'\0')));
        edit->clear();
    }
}

// The permissions depend on the master password box, and the last four also on level 1. At level 0
// with that box checked, boxes 0 to 3 are enabled and 4 to 7 are not. Disabling a box keeps its
// tick.
void CDlgSecurity::UpdateStates() {
    const bool change = changeRequired->isChecked();
    userEdit->setEnabled(openRequired->isChecked());
    masterEdit->setEnabled(change);
    for (int i = 0; i < 8; ++i) {
        boxes[i]->setEnabled(change && (i < 4 || levelBox->currentIndex() == 1));
    }
    if (okButton != nullptr) {
        // At least one of the two passwords must be asked for.
        okButton->setEnabled(openRequired->isChecked() || change);
    }
}

// Reads the widgets as they stand and checks nothing, so it is meant for use after accept(). The
// refusals are read whether their boxes are enabled or not.
S_SecurityChoice CDlgSecurity::Choice() const {
    S_SecurityChoice choice;
    if (openRequired->isChecked()) {
        choice.userPassword = userEdit->text().toStdU16String();
    }
    if (changeRequired->isChecked()) {
        choice.masterPassword = masterEdit->text().toStdU16String();
    }
    choice.level = levelBox->currentIndex();
    choice.noPrinting = boxes[0]->isChecked();
    choice.noModifying = boxes[1]->isChecked();
    choice.noCopy = boxes[2]->isChecked();
    choice.noComments = boxes[3]->isChecked();
    choice.noFormFilling = boxes[4]->isChecked();
    choice.noLowResolutionPrinting = boxes[5]->isChecked();
    choice.noAssembly = boxes[6]->isChecked();
    choice.noScreenReading = boxes[7]->isChecked();
    return choice;
}

// Each refusal returns before QDialog::accept(), so the dialog stays open with its text. The
// comparison also covers a disabled edit: with "abc" left in the user edit, its box unchecked and
// "abc" as master password, OK is refused.
void CDlgSecurity::accept() {
    if (openRequired->isChecked() && userEdit->text().isEmpty()) {
        ShowErrorMessage(u"Please input the user password!");
        return;
    }
    if (changeRequired->isChecked() && masterEdit->text().isEmpty()) {
        ShowErrorMessage(u"Please input the master password!");
        return;
    }
    // Compared whatever the boxes say, as the edits hold them.
    if (userEdit->text() == masterEdit->text()) {
        ShowErrorMessage(u"User password and master password can not be the same!");
        return;
    }
    QDialog::accept();
}

} // namespace Vantrel::QST
