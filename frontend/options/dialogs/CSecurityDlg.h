#pragma once

#include "frontend/options/dialogs/COptionsDlgCommon.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// The "Security" page: encryption on or off, its level, the two passwords and the
// permissions. Every change is stored in the edited options at once; the groups are enabled
// from the controls (permissions only with a password, the 128-bit ones only with 128-bit
// encryption). Each password is typed twice, hidden: it is stored when its two edits agree,
// and PasswordsConfirmed tells the dialog and the wizard whether they may close. The options
// object never writes a password to the registry. Controls are named "ctl<id>". One thread.
namespace Vantrel::TRN {

class CSecurityDlg final : public QWidget, public COptionsDlgCommon {
  public:
    explicit CSecurityDlg(QWidget* parent = nullptr);

    void LoadFromOptions() override;
    void UpdateControls() override;
    // Both passwords agree with their confirmations; otherwise shows why over the page.
    [[nodiscard]] bool PasswordsConfirmed();

  private:
    struct S_PasswordPair {
        QLineEdit* edit;
        QLineEdit* confirmation;
        QLabel* mismatch;
        KRD::CError (KRD::IOptions::*setter)(std::u16string_view);
    };

    QCheckBox* AddBox(QGroupBox& group,
                      int id,
                      const char* label,
                      KRD::CError (KRD::IOptions::*setter)(std::int32_t));
    S_PasswordPair AddPassword(QGridLayout& grid,
                               int row,
                               int id,
                               int confirmId,
                               const char* label,
                               KRD::CError (KRD::IOptions::*setter)(std::u16string_view));
    void ConnectPassword(const S_PasswordPair& pair);
    void OnSecureClicked(bool checked);
    void On128Clicked();
    [[nodiscard]] static bool Matches(const S_PasswordPair& pair);

    QCheckBox* secure;
    QGroupBox* encryptionGroup;
    QRadioButton* bits40;
    QRadioButton* bits128;
    QGroupBox* passwordGroup;
    S_PasswordPair openPassword{};
    S_PasswordPair permissionsPassword{};
    QGroupBox* permissionsGroup;
    QGroupBox* permissions128Group;
    struct S_PermissionBox {
        QCheckBox* box;
        std::int32_t (KRD::IOptions::*getter)() const;
    };
    std::vector<S_PermissionBox> permissionBoxes;
};

} // namespace Vantrel::TRN
