/*
 * Asks for a password in a modal dialog and returns it as UTF-8 bytes. Each question builds a new
 * dialog, so the field starts empty, and the text is read only when the dialog was accepted.
 * Reading also clears the field, so a second TakePassword gives an empty string.
 */
#include "app/shell/C_PDF_PasswordDialog.h"

#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellDialogTemplates.h"
#include "app/shell/ShellIcons.h"
#include "platform/ui/ModalResponder.h"

#include <QLineEdit>
#include <QPushButton>

namespace Vantrel::QST {

C_PDF_PasswordDialog::C_PDF_PasswordDialog(QWidget* parent) : QDialog(parent) {
    Ui::CreateDialogControls(*this, PasswordTemplate());
    fontScaler.Apply(*this, PasswordTemplate(), 96.0);
    setWindowIcon(ShellIcon(IconId::Document));
    // The template must hold a line edit under this id, since the cast is unchecked.
    edit = static_cast<QLineEdit*>(Ui::FindControl(*this, kPasswordEdit));
    // The field scrolls; no limit beyond what a person types.
    edit->setMaxLength(1024);
    auto* ok = static_cast<QPushButton*>(Ui::FindControl(*this, kPasswordOk));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    edit->setFocus();
}

std::string C_PDF_PasswordDialog::TakePassword() {
    QByteArray bytes = edit->text().toUtf8();
    // The length is that of the bytes, not the characters: "hôtel" has five characters and six
    // bytes.
    std::string password(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    bytes.fill('\0');
    edit->clear();
    return password;
}

std::optional<std::string> C_QST_PasswordPrompt::AskPassword() {
    C_PDF_PasswordDialog dialog(GetMessageBoxOwner());
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.TakePassword();
}

} // namespace Vantrel::QST
