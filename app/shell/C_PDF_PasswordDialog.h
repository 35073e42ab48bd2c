#pragma once

#include "pdf/reader/IPasswordPrompt.h"
#include "platform/ui/CDialogFontScaler.h"

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;

namespace Vantrel::QST {

// The reader's password question: "The document is password protected", one password field
// and OK; closing it is the cancel answer. Laid out from its template at 96 dpi. The typed
// text is taken out of the field once read, so it stays in memory no longer than needed.
// Run with Ui::RunModal. One thread.
class C_PDF_PasswordDialog : public QDialog {
  public:
    explicit C_PDF_PasswordDialog(QWidget* parent);

    // The typed password, emptied from the field.
    [[nodiscard]] std::string TakePassword();

  private:
    QLineEdit* edit;
    Ui::CDialogFontScaler fontScaler;
};

// The prompt the viewer gives the PDF reader: shows the password dialog owned by the main
// window (again, empty, after each wrong password) and hands the text over as UTF-8 bytes.
// Never asks during an unattended conversion. One thread.
class C_QST_PasswordPrompt final : public IPasswordPrompt {
  public:
    [[nodiscard]] std::optional<std::string> AskPassword() override;
};

} // namespace Vantrel::QST
