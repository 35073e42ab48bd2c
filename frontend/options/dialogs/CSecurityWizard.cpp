/*
 * Wraps two options pages in wizard pages and runs them as a modal dialog on the caller's options.
 * ShowWizardDialog builds the wizard on the stack; its constructor gives both pages the options
 * before either is shown, and each host loads its page on first display. Next and Finish go
 * through validatePage, which first lets the focused edit store its text and then asks the page's
 * check. The destructor detaches the options before the pages are destroyed.
 */
#include "frontend/options/dialogs/CSecurityWizard.h"

#include "common/ErrorBox.h"
#include "frontend/options/dialogs/CGeneralDlg.h"
#include "frontend/options/dialogs/CSecurityDlg.h"
#include "frontend/options/dialogs/OptionsDialogs.h"
#include "platform/ui/ModalResponder.h"

#include <QVBoxLayout>
#include <QWizardPage>

#include <functional>
#include <new>

namespace Vantrel::TRN {
namespace {

// A wizard page around one options page: filled from the object when it is first shown, and
// left only when `validate` agrees.
class CWizardPageHost final : public QWizardPage {
  public:
    // Adding the page's window to the layout makes it a child of this host, which then owns it;
    // `page` stays valid as long as the host does.
    CWizardPageHost(COptionsDlgCommon& page, std::function<bool()> validate)
        : page(page), validate(std::move(validate)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(&page.Window());
    }
    void initializePage() override {
        // QWizard calls this again when the user goes Back and then Next. A second load would
        // overwrite entries not yet stored, such as a password whose confirmation still differs.
        if (!loaded) {
            page.LoadFromOptions();
            loaded = true;
        }
    }
    bool validatePage() override {
        if (QWidget* focused = wizard()->focusWidget()) {
            focused->clearFocus(); // the edit stores its text as it loses the focus
        }
        // An empty `validate` accepts the page, which is how the General page passes.
        return !validate || validate();
    }

  private:
    COptionsDlgCommon& page;
    std::function<bool()> validate;
    bool loaded = false;
};

} // namespace

CSecurityWizard::CSecurityWizard(KRD::IOptions& options, QWidget* parent)
    : QWizard(parent), general(new CGeneralDlg), security(new CSecurityDlg) {
    setWindowTitle(QStringLiteral("Security PDF Wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    general->SetOptions(&options);
    security->SetOptions(&options);
    auto* first = new CWizardPageHost(*general, nullptr);
    first->setTitle(QStringLiteral("General"));
    first->setSubTitle(QStringLiteral("The PDF version and the document information"));
    auto* second =
        new CWizardPageHost(*security, [this] { return security->PasswordsConfirmed(); });
    second->setTitle(QStringLiteral("Security"));
    second->setSubTitle(QStringLiteral("Passwords and permissions of the new PDF"));
    addPage(first);
    addPage(second);
    resize(620, 600);
}

// The pages are child widgets, destroyed only after this body has run. With null options, a late
// signal from an edit cannot write into the caller's object.
CSecurityWizard::~CSecurityWizard() {
    general->SetOptions(nullptr);
    security->SetOptions(nullptr);
}

// `parent` must really be a QWidget pointer or null, as the cast is unchecked. Exceptions from
// building or running the wizard are turned into returned errors.
CError ShowWizardDialog(KRD::IOptions* options, Common::NativeWindow parent) {
    auto* owner = static_cast<QWidget*>(parent);
    try {
        if (options == nullptr) {
            Common::ShowErrorBox(owner, u"Vantrel::TRN::ShowWizardDialog: wrong parameter",
                                 CError{kWrongParameter, 0x162030A, 0});
            return {kUnknownError, 0, 0};
        }
        CSecurityWizard wizard(*options, owner);
        // Cancelling returns an error without a message box. Changes already stored in `options`
        // remain there.
        if (Ui::RunModal(wizard) != QDialog::Accepted) {
            return {kUnknownError, 0, 0};
        }
        return {};
    } catch (const std::bad_alloc&) {
        const CError error{kNotEnoughMemory, 0x1620301, 0};
        Common::ShowErrorBox(
            owner, u"Vantrel::TRN::ShowWizardDialog: not enough memory to complete operation",
            error);
        // The thrown error's own details are dropped and no box is shown here.
        return error;
    } catch (const CError&) {
        return {kUnknownError, 0, 0};
    } catch (...) {
        const CError error{kUnknownError, 0x1620302, 0};
        Common::ShowErrorBox(owner, u"Vantrel::TRN::ShowWizardDialog: unknown exception raised",
                             error);
        return error;
    }
}

} // namespace Vantrel::TRN
