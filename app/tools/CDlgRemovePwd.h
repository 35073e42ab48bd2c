#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

namespace Vantrel::QST {

// "Remove Password": the password that must be given, the master password when the document
// has one (the user password edit is then disabled), else the user password. OK closes without
// a check; the edits are cleared when the dialog goes. Controls are named "ctl<id>".
class CDlgRemovePwd final : public QDialog {
  public:
    CDlgRemovePwd(QWidget* parent, bool askForMaster);
    ~CDlgRemovePwd() override;

    // The typed password that the command checks.
    [[nodiscard]] std::u16string Password() const;

  private:
    bool askForMaster;
    QLineEdit* userEdit;
    QLineEdit* masterEdit;
};

} // namespace Vantrel::QST
