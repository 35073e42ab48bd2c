/*
 * Asks for one of two passwords: askForMaster decides which edit is enabled and which one
 * Password() reads, so both follow the same flag. The typed text is not judged here; the caller
 * reads it while the dialog still exists.
 */
#include "app/tools/CDlgRemovePwd.h"

#include "app/edit/EditDialogParts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Vantrel::QST {

CDlgRemovePwd::CDlgRemovePwd(QWidget* parent, bool askForMaster)
    : QDialog(parent), askForMaster(askForMaster) {
    setWindowTitle(QStringLiteral("Remove Password"));
    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Eneter Password"), this);
    auto* form = new QFormLayout(group);
    form->addRow(new QLabel(
        QStringLiteral("To remove password, please enter the required information:"), group));
    userEdit = Named(new QLineEdit(group), 1962);
    masterEdit = Named(new QLineEdit(group), 1844);
    for (QLineEdit* edit : {userEdit, masterEdit}) {
        edit->setEchoMode(QLineEdit::Password);
    }
    form->addRow(QStringLiteral("User Password:"), userEdit);
    form->addRow(QStringLiteral("Master Password:"), masterEdit);
    userEdit->setEnabled(!askForMaster);
    masterEdit->setEnabled(askForMaster);
    column->addWidget(group);
    for (const char* text :
         {"Warning: Removal of this password will make all modifications on this document "
          "irreversible!",
          "Removing this password results in lowering the security level of this document and "
          "may allow accessibility to anyone who comes into contact with the resultant file."}) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        // Without wrapping, each warning would be one long line and force the dialog to that
        // width.
        label->setWordWrap(true);
        column->addWidget(label);
    }
    AddOkCancel(*this, *column);
}

// The edits are child widgets, which QObject's destructor deletes after this body has run, so they
// can still be used here.
CDlgRemovePwd::~CDlgRemovePwd() {
    for (QLineEdit* edit : {userEdit, masterEdit}) {
        edit->setText(QString(edit->text().size(), QChar(u'\0')));
        edit->clear();
    }
}

// Returns a separate UTF-16 copy, which the clearing in the destructor does not reach. Its
// lifetime is the caller's concern.
std::u16string CDlgRemovePwd::Password() const {
    return (askForMaster ? masterEdit : userEdit)->text().toStdU16String();
}

} // namespace Vantrel::QST
