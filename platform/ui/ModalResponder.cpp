/*
 * Answers modal dialogs from code. When a responder is installed, RunModal reports the dialog to
 * it before and after exec; the first report records what the dialog shows and takes the oldest
 * waiting answer, if there is one. Apply then tries the answer as "close", as a button, as a file
 * path and as edit text, in that order, so an earlier meaning hides a later one.
 */
#include "platform/ui/ModalResponder.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace Vantrel::Ui {

namespace {

// The test hook of the process, like the message listener it stands beside: installed by the
// harness or a test for its whole run.
ModalResponder* installedResponder = nullptr;

// Both "&Try Again" and "tryagain" become "tryagain", so captions and answers compare equal.
QString Key(QString text) {
    text.remove(QLatin1Char('&'));
    text.remove(QLatin1Char(' '));
    return text.toLower();
}

bool ClickButton(QDialog& dialog, const QString& key) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&dialog) || !button->isEnabled()) {
            continue;
        }
        if (Key(button->objectName()) == key || Key(button->text()) == key) {
            button->click();
            return true;
        }
    }
    return false;
}

bool AnswerFileDialog(QFileDialog& dialog, const QString& path) {
    // The dialog would ask a person about a choice it refuses (a missing file to open, a file
    // where a folder is wanted); refuse it here instead and close with no choice.
    const QFileInfo chosen(path);
    const bool wantsFolder = dialog.fileMode() == QFileDialog::Directory;
    const bool opens = dialog.acceptMode() == QFileDialog::AcceptOpen;
    // A path for saving a file passes although nothing exists there yet.
    if ((wantsFolder && !chosen.isDir()) || (opens && !wantsFolder && !chosen.isFile())) {
        dialog.reject();
        return true;
    }
    dialog.selectFile(path);
    // QFileDialog's own accept (protected there) takes the choice.
    static_cast<QDialog&>(dialog).accept();
    // If accept did not take the choice, the dialog is still showing and exec would go on waiting.
    if (dialog.isVisible()) {
        dialog.reject();
    }
    return true;
}

} // namespace

// An answer given while a dialog is open is spent on that dialog, even when Apply finds no use for
// it; it is not queued.
void ModalResponder::Answer(const QString& answer) {
    if (QDialog* dialog = OpenDialog()) {
        Apply(*dialog, answer);
        return;
    }
    pending.push_back(answer);
}

QDialog* ModalResponder::OpenDialog() const {
    // Searched from the back because a nested dialog is added last; entries whose dialog was
    // destroyed are null and skipped.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (!it->isNull()) {
            return it->data();
        }
    }
    return nullptr;
}

bool ModalResponder::Apply(QDialog& dialog, const QString& answer) {
    const QString key = Key(answer);
    if (key == QLatin1String("close")) {
        dialog.reject();
        return true;
    }
    if (ClickButton(dialog, key)) {
        return true;
    }
    if (auto* fileDialog = qobject_cast<QFileDialog*>(&dialog)) {
        // The answer goes on unchanged, not as the key, since a path must keep its case and
        // spaces.
        return AnswerFileDialog(*fileDialog, answer);
    }
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (edit->isVisibleTo(&dialog) && edit->isEnabled()) {
            edit->setText(answer);
            dialog.accept();
            return true;
        }
    }
    return false;
}

SeenDialog ModalResponder::Describe(const QDialog& dialog) {
    SeenDialog description;
    description.title = dialog.windowTitle();
    description.icon = dialog.property("qstIcon").toString();
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        // Describe runs before exec shows the dialog, when isVisible would still be false;
        // isVisibleTo tells whether the button will show along with the dialog.
        if (button->isVisibleTo(&dialog)) {
            description.buttons.push_back(button->text());
        }
    }
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&dialog) && !label->text().isEmpty()) {
            description.texts.push_back(label->text());
        }
    }
    return description;
}

void ModalResponder::OnDialogStarted(QDialog& dialog) {
    open.emplace_back(&dialog);
    seen.push_back(Describe(dialog));
    if (pending.empty()) {
        return;
    }
    // Taken off the queue at once, so a dialog opened from within this one gets the next answer.
    const QString answer = pending.front();
    pending.pop_front();
    // Applied from the dialog's own modal loop, once it runs.
    QPointer<QDialog> target(&dialog);
    // Applied right here, the answer would finish the dialog before exec starts, and exec would
    // then show it and wait. With the dialog as context, the timer is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, &dialog, [target, answer] {
        if (!target.isNull()) {
            Apply(*target, answer);
        }
    });
}

void ModalResponder::OnDialogEnded(QDialog& dialog) {
    std::erase_if(open, [&dialog](const QPointer<QDialog>& held) {
        return held.isNull() || held.data() == &dialog;
    });
}

void SetModalResponder(ModalResponder* responder) {
    installedResponder = responder;
}

ModalResponder* GetModalResponder() {
    return installedResponder;
}

int RunModal(QDialog& dialog) {
    // Read once, so both reports reach the same responder even if another is installed while the
    // dialog runs.
    ModalResponder* responder = installedResponder;
    if (responder == nullptr) {
        return dialog.exec();
    }
    responder->OnDialogStarted(dialog);
    const int result = dialog.exec();
    responder->OnDialogEnded(dialog);
    return result;
}

} // namespace Vantrel::Ui
