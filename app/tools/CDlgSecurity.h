#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Vantrel::QST {

// What "Set Password" asks: the passwords in force (empty when its box is unchecked), the RC4
// level (0 40-bit, 1 128-bit) and the eight refusals.
struct S_SecurityChoice {
    std::u16string userPassword;
    std::u16string masterPassword;
    int level = 1;
    bool noPrinting = false;
    bool noModifying = false;
    bool noCopy = false;
    bool noComments = false;
    bool noFormFilling = false;
    bool noLowResolutionPrinting = false;
    bool noAssembly = false;
    bool noScreenReading = false;
    // Overwrites both passwords.
    void ErasePasswords();
};

// "Set Password": the open and permissions passwords with their boxes, the RC4 level and the
// permissions. OK refuses an empty password whose box is checked and equal passwords; the
// advanced permissions are enabled for 128 bits only (their values still count). The password
// edits are cleared when the dialog goes. Controls are named "ctl<id>". One thread.
class CDlgSecurity final : public QDialog {
  public:
    explicit CDlgSecurity(QWidget* parent);
    ~CDlgSecurity() override;

    // The accepted choice (passwords whose boxes are unchecked are left empty).
    [[nodiscard]] S_SecurityChoice Choice() const;

    void accept() override;

  private:
    void UpdateStates();

    QCheckBox* openRequired;
    QCheckBox* changeRequired;
    QLineEdit* userEdit;
    QLineEdit* masterEdit;
    QComboBox* levelBox;
    QCheckBox* boxes[8]{};
    QPushButton* okButton = nullptr;
};

} // namespace Vantrel::QST
