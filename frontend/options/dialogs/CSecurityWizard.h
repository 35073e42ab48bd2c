#pragma once

#include <QWizard>

namespace Vantrel::KRD {
class IOptions;
}

// The "Security PDF Wizard": the General page, then the Security page, both editing the
// caller's options directly (no backup: the caller drops the object when the wizard was not
// finished). The first page offers Next, the second Back and Finish; Cancel is always there.
// Finish needs the passwords to agree with their confirmations. One thread.
namespace Vantrel::TRN {

class CGeneralDlg;
class CSecurityDlg;

class CSecurityWizard final : public QWizard {
  public:
    CSecurityWizard(KRD::IOptions& options, QWidget* parent);
    ~CSecurityWizard() override;

    [[nodiscard]] CGeneralDlg& General() const { return *general; }
    [[nodiscard]] CSecurityDlg& Security() const { return *security; }

  private:
    CGeneralDlg* general;
    CSecurityDlg* security;
};

} // namespace Vantrel::TRN
