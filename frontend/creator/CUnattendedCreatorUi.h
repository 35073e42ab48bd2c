#pragma once

#include "frontend/creator/ICreatorUi.h"

// The answers of a creation that nobody watches (no display): the proposed target is taken as
// the save dialog's choice, an existing target is never overwritten but gets a free name, no
// progress window is shown, and the security wizard, which needs a person to type passwords,
// reports that it cannot run and counts as cancelled. One thread.
namespace Vantrel::TRN {

class CUnattendedCreatorUi final : public ICreatorUi {
  public:
    [[nodiscard]] CError ShowSaveAsDialog(Common::NativeWindow parent,
                                          std::u16string& path,
                                          KRD::IOptions& options,
                                          COptions& settings) override;
    [[nodiscard]] ReplaceChoice ConfirmReplace(Common::NativeWindow parent,
                                               std::u16string_view path) override;
    [[nodiscard]] CError ShowWizard(KRD::IOptions& options, Common::NativeWindow parent) override;
    [[nodiscard]] std::unique_ptr<ISplashWindow> ShowSplash(Common::NativeWindow parent) override;
};

} // namespace Vantrel::TRN
