#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class QDialog;

namespace Vantrel::Ui {

// What a dialog showed when it opened: its title, the captions of its visible buttons, the
// icon kind it names (the message box sets the property "qstIcon"), and its visible texts.
struct SeenDialog {
    QString title;
    QStringList buttons;
    QString icon;
    QStringList texts;
};

// Answers the program's modal dialogs in place of a person, for tests and the viewer's
// harness. Every modal dialog of the program runs through RunModal, which tells the installed
// responder; an answer is applied to the dialog that is open or, when none is, kept for the
// next one to open. An answer is a button (its caption or object name without '&', spaces and
// case: "ok", "yes", "cancel", "tryagain"), "close" (closes the dialog as its title-bar button
// would), or a text: a path for a file dialog, else the text for the dialog's first edit field,
// which is then accepted. Borrowed by the process while installed; one thread.
class ModalResponder {
  public:
    ModalResponder() = default;
    ModalResponder(const ModalResponder&) = delete;
    ModalResponder& operator=(const ModalResponder&) = delete;

    // Applies the answer to the open dialog, or keeps it for the next.
    void Answer(const QString& answer);
    [[nodiscard]] bool HasPendingAnswer() const { return !pending.empty(); }
    [[nodiscard]] const std::vector<SeenDialog>& Seen() const { return seen; }
    // The dialog now running modally (the innermost), or null.
    [[nodiscard]] QDialog* OpenDialog() const;

    // Gives one answer to the dialog; false when it has nothing the answer names.
    static bool Apply(QDialog& dialog, const QString& answer);
    [[nodiscard]] static SeenDialog Describe(const QDialog& dialog);

    // RunModal's calls around a dialog's modal run.
    void OnDialogStarted(QDialog& dialog);
    void OnDialogEnded(QDialog& dialog);

  private:
    std::deque<QString> pending;
    std::vector<QPointer<QDialog>> open;
    std::vector<SeenDialog> seen;
};

// Installs the responder (not owned; null removes it).
void SetModalResponder(ModalResponder* responder);
[[nodiscard]] ModalResponder* GetModalResponder();

// Runs the dialog modally (QDialog::exec) and returns its result; the installed responder
// answers it when it holds an answer.
int RunModal(QDialog& dialog);

} // namespace Vantrel::Ui
