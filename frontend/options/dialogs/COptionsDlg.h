#pragma once

#include "common/CWinRegKey.h"

#include <QDialog>

#include <memory>
#include <vector>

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
class COptionsDlgCommon;
class CGeneralDlg;
class CSecurityDlg;
class CCompressionDlg;
class CColorsDlg;
class CFontsDlg;
class CWordExcelDlg;
class CPageDlg;
class CViewDlg;
class CWatermarkDlg;
class COutputDlg;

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
    [[nodiscard]] CCompressionDlg* Compression() const { return compression; }
    [[nodiscard]] CColorsDlg* Colors() const { return colors; }
    [[nodiscard]] CFontsDlg* Fonts() const { return fonts; }
    [[nodiscard]] CWordExcelDlg* WordExcel() const { return wordExcel; }
    [[nodiscard]] CPageDlg* Page() const { return page; }
    [[nodiscard]] CViewDlg* View() const { return view; }
    [[nodiscard]] CWatermarkDlg* Watermark() const { return watermark; }
    [[nodiscard]] COutputDlg* Output() const { return output; }

  protected:
    void reject() override;

  private:
    struct S_OptionsDeleter {
        void operator()(KRD::IOptions* options) const;
    };
    using OptionsPtr = std::unique_ptr<KRD::IOptions, S_OptionsDeleter>;

    void BuildWindow();
    template <typename Page> Page* AddPage(unsigned bit, const char* title, int unit);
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
    CCompressionDlg* compression = nullptr;
    CColorsDlg* colors = nullptr;
    CFontsDlg* fonts = nullptr;
    CWordExcelDlg* wordExcel = nullptr;
    CPageDlg* page = nullptr;
    CViewDlg* view = nullptr;
    CWatermarkDlg* watermark = nullptr;
    COutputDlg* output = nullptr;
    // The pages shown, in tab order.
    std::vector<COptionsDlgCommon*> pages;
};

} // namespace Vantrel::TRN
