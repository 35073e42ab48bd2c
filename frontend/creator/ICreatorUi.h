#pragma once

#include "common/CError.h"
#include "common/IMessageBoxHost.h"

#include <memory>
#include <string>
#include <string_view>

namespace Vantrel::KRD {
class IOptions;
}

// What the creation front end asks of a user: the save dialog, the question about an existing
// target, the security wizard and the progress window. The creation code itself never opens a
// window: a program with a display hands it the Qt dialogs (CQtCreatorUi), one without the
// unattended answers (CUnattendedCreatorUi). One thread (the caller's).
namespace Vantrel::TRN {

class COptions;

class ISplashWindow {
  public:
    virtual ~ISplashWindow() = default;
    // The status line under the picture; an empty text clears it.
    virtual void SetText(std::u16string_view text) = 0;
};

enum class ReplaceChoice { Overwrite, NewName, Cancel };

class ICreatorUi {
  public:
    virtual ~ICreatorUi() = default;
    // Offers `path` (its file name already cleaned) in the save dialog, which also lets the
    // user switch "Open PDF in a viewer" and edit the creation options. Code 0 with the chosen
    // path written back, 4 when the user cancelled, 1 when the dialog could not be shown.
    [[nodiscard]] virtual CError ShowSaveAsDialog(Common::NativeWindow parent,
                                                  std::u16string& path,
                                                  KRD::IOptions& options,
                                                  COptions& settings) = 0;
    // The target exists: overwrite it, pick a free name, or stop.
    [[nodiscard]] virtual ReplaceChoice ConfirmReplace(Common::NativeWindow parent,
                                                       std::u16string_view path) = 0;
    // The security wizard on the options; code 0 when the user finished it.
    [[nodiscard]] virtual CError ShowWizard(KRD::IOptions& options,
                                            Common::NativeWindow parent) = 0;
    // The progress window over the parent; null when none can be shown.
    [[nodiscard]] virtual std::unique_ptr<ISplashWindow>
    ShowSplash(Common::NativeWindow parent) = 0;
};

} // namespace Vantrel::TRN
