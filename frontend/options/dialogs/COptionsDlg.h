#pragma once

#include "common/CWinRegKey.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QTabWidget;

namespace Vantrel::KRD {
class IOptions;
}

// The "Creation Options" frame: a tab per page of the mask, the length unit, OK, Apply and
// Cancel. The pages edit the working objects at once; Apply saves them (key form) and takes a
// new backup, Cancel restores the backup. In the key form the dialog owns its objects; in the
// object form the caller's are the working ones. Construction reports and throws its failure
// (CError). One thread.
namespace Vantrel::TRN {

class COptions;
class CGeneralDlg;
class CSecurityDlg;

class COptionsDlg final : public QDialog {
  public:
    // Key form.
    COptionsDlg(Common::CWinRegKey optionsKey,
                Common::CWinRegKey settingsKey,
                unsigned mask,
                QWidget* parent);
    // Object form.
    COptionsDlg(KRD::IOptions* options, COptions* settings, unsigned mask, QWidget* parent);
    ~COptionsDlg() override;

    void OnApply();
    void OnOk();
    void OnCancel();
    [[nodiscard]] QTabWidget& Tabs() const { return *tabs; }
    [[nodiscard]] CGeneralDlg* General() const { return general; }
    [[nodiscard]] CSecurityDlg* Security() const { return security; }

  protected:
    void reject() override;

  private:
    struct S_OptionsDeleter {
        void operator()(KRD::IOptions* options) const;
    };
    using OptionsPtr = std::unique_ptr<KRD::IOptions, S_OptionsDeleter>;

    void BuildWindow();
    void OnUnitsChanged(int index);

    Common::CWinRegKey optionsKey;
    Common::CWinRegKey settingsKey;
    bool keyForm = false;
    unsigned mask = 0;
    OptionsPtr ownedOptions;
    std::unique_ptr<COptions> ownedSettings;
    OptionsPtr backupOptions;
    std::unique_ptr<COptions> backupSettings;
    KRD::IOptions* options = nullptr;
    COptions* settings = nullptr;
    QTabWidget* tabs = nullptr;
    QComboBox* unitsCombo = nullptr;
    CGeneralDlg* general = nullptr;
    CSecurityDlg* security = nullptr;
};

} // namespace Vantrel::TRN
