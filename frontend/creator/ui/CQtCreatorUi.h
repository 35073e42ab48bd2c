#pragma once

#include "common/MessageReporting.h"
#include "frontend/creator/ICreatorUi.h"

// The creation front end's dialogs in Qt: the save dialog with "Open PDF in a viewer" and
// "Options...", the replace confirmation, the security wizard and the progress window; and
// the message listener that shows error boxes and messages as message boxes. Every modal
// dialog runs through platform/ui's RunModal. A QApplication must exist. One thread.
namespace Vantrel::TRN {

class CQtCreatorUi final : public ICreatorUi {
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

class CQtMessageListener final : public QSR::IMessageListener {
  public:
    void ShowMessage(QSR::TMessageSeverity severity, std::u16string_view text) override;
    bool CanAsk() override { return true; }
    QSR::TAskAnswer Ask(QSR::TMessageSeverity severity,
                        QSR::TAskButtons buttons,
                        std::u16string_view text) override;
};

// The dialogs when a QApplication runs, else the unattended answers.
[[nodiscard]] ICreatorUi& CreatorUiForProcess();

} // namespace Vantrel::TRN
