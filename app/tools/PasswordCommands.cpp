/*
 * Sets and removes the open document's encryption by keeping it as text beside the document, while
 * the working copy stays unencrypted. SetPassword has the library turn the dialog's choice into
 * that text; RemovePassword checks a typed password against it before clearing it. Both store the
 * result with SetEncryption, then pin the undo history, reload the current history file and mark
 * the document modified, in that order. An empty text means no encryption, which is what the
 * enabling rules test.
 */
#include "app/tools/PasswordCommands.h"

#include "app/edit/EditCommandParts.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/tools/CDlgRemovePwd.h"
#include "app/tools/CDlgSecurity.h"
#include "app/tools/ToolControls.h"
#include "app/view/C_DocumentSnapshots.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/ui/ModalResponder.h"

#include <algorithm>

namespace Vantrel::QST {

using Platform::PdfEdit::PdfEditLibrary;

namespace {

void SetPassword() {
    C_PDF_View* view = EditableView();
    if (view == nullptr) {
        return;
    }
    C_PDF_Doc& doc = view->Doc();
    if (!doc.EncryptionText().empty()) {
        ShowErrorMessage(u"This document has been encrypted, please remove the password first!");
        return;
    }
    // A fresh snapshot first, which the encryption then pins: Undo cannot go behind it.
    if (!doc.ReloadDocumentAfterEdit()) {
        return;
    }
    FollowDocument(*view);
    CDlgSecurity dialog(MainFrame());
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    S_SecurityChoice choice = dialog.Choice();
    // One password is enough to go on; with neither there is nothing to encrypt with and no text
    // is made.
    if (choice.userPassword.empty() && choice.masterPassword.empty()) {
        return;
    }
    std::string reason;
    const std::u16string text =
        MakeEncryptionText(*doc.Library(), doc.Snapshots()->LibraryHandle(), choice, reason);
    // Whether each password was given is noted before ErasePasswords, because SetEncryption needs
    // it afterwards. The erasing comes before the result is tested, so that success and failure
    // both pass through it.
    const bool userSet = !choice.userPassword.empty();
    const bool masterSet = !choice.masterPassword.empty();
    choice.ErasePasswords();
    if (text.empty()) {
        ShowErrorMessage(u"Failed to encrypt the document!");
        static_cast<void>(doc.ReloadCurrentHistoryFile());
        return;
    }
    ShowInfoMessage(u"Set password successful!");
    doc.SetEncryption(text, userSet, masterSet);
    doc.Snapshots()->PinHistory();
    static_cast<void>(doc.ReloadCurrentHistoryFile());
    doc.SetModified();
}

void RemovePassword() {
    C_PDF_View* view = EditableView();
    if (view == nullptr || view->Doc().EncryptionText().empty()) {
        return;
    }
    C_PDF_Doc& doc = view->Doc();
    // When a master password is set, it is the one asked for, and the user password is then not
    // enough.
    const bool askForMaster = doc.MasterPasswordSet();
    CDlgRemovePwd dialog(MainFrame(), askForMaster);
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    std::u16string typed = dialog.Password();
    const bool matches =
        RemovalPasswordMatches(*doc.Library(), doc.EncryptionText(), askForMaster, typed);
    // Erased before the result is looked at, so the early return for a wrong password is covered
    // too.
    ErasePassword(typed);
    if (!matches) {
        ShowErrorMessage(askForMaster ? u"Master password is not correct!"
                                      : u"User password is not correct!");
        static_cast<void>(doc.ReloadCurrentHistoryFile());
        return;
    }
    ShowInfoMessage(u"Remove password successful!");
    doc.SetEncryption({}, false, false);
    doc.Snapshots()->PinHistory();
    static_cast<void>(doc.ReloadCurrentHistoryFile());
    doc.SetModified();
}

} // namespace

// Turns each prohibition in the choice into a permission by negating it: noCopy true passes false
// for copying. All these arguments are bools, so a swapped pair would still compile. On success
// reason is left as it was.
std::u16string MakeEncryptionText(PdfEditLibrary& library,
                                  int id,
                                  const S_SecurityChoice& choice,
                                  std::string& reason) {
    if (library.SelectDocument(id) == 0) {
        reason = library.LastError();
        return {};
    }
    // The allow flags in the library's order: printing, copy, modify, comments, form filling,
    // screen reading, assembly, printing in high resolution (refused with low resolution).
    const int permissions = PdfEditLibrary::PermissionValue(
        !choice.noPrinting, !choice.noCopy, !choice.noModifying, !choice.noComments,
        !choice.noFormFilling, !choice.noScreenReading, !choice.noAssembly,
        !choice.noLowResolutionPrinting);
    if (library.Encrypt(choice.masterPassword, choice.userPassword, choice.level, permissions) ==
        0) {
        reason = library.LastError();
        return {};
    }
    std::u16string text = library.EncryptionText();
    // The error is read here, before the next library call can replace it.
    if (text.empty()) {
        reason = library.LastError();
    }
    // The library's copy stays unencrypted until it is saved with the text.
    library.ApplyEncryptionText(u"");
    return text;
}

bool RemovalPasswordMatches(PdfEditLibrary& library,
                            const std::u16string& encryptionText,
                            bool askForMaster,
                            const std::u16string& typed) {
    // A result of 5 counts for both kinds of password, 1 for the user password alone and 2 for the
    // master password alone. So 1 is refused when askForMaster is true, and 2 is refused when it
    // is false.
    const int match = library.MatchEncryptionPassword(encryptionText, typed);
    return askForMaster ? (match == 2 || match == 5) : (match == 1 || match == 5);
}

void InstallPasswordCommands(C_QST_Frame& frame) {
    frame.OnCommand(Command::kSetPassword, [] { SetPassword(); });
    frame.OnCommand(Command::kRemovePassword, [] { RemovePassword(); });
    // With an editable view exactly one of the two commands is enabled; without one both are off.
    frame.OnUpdate(Command::kSetPassword, [](Ui::CommandUpdate& update) {
        C_PDF_View* view = EditableView();
        update.Enable(view != nullptr && view->Doc().EncryptionText().empty());
    });
    frame.OnUpdate(Command::kRemovePassword, [](Ui::CommandUpdate& update) {
        C_PDF_View* view = EditableView();
        update.Enable(view != nullptr && !view->Doc().EncryptionText().empty());
    });
}

} // namespace Vantrel::QST
