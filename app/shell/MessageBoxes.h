#pragma once

#include "common/IMessageBoxHost.h"
#include "common/MessageReporting.h"

#include <cstdint>
#include <string_view>

class QWidget;

// The message boxes every window of the viewer shows, and the application's message listener
// that turns what the conversion code reports into them. Each box is a modal MessageBoxDlg
// owned by the main window once it exists (SetMessageBoxOwner) and returns the dialog result;
// a null text (a default-constructed view) or string id 0 shows nothing and returns 0. The
// caption "Error" is string 34262, "Warning" 34210, the product's name string 57344. One thread.
namespace Vantrel::QST {

// The window boxes are owned by (the main frame, once made); null before.
void SetMessageBoxOwner(QWidget* owner);
[[nodiscard]] QWidget* GetMessageBoxOwner();

// The box itself: caption, text and style bits (common/MessageBoxModel.h).
int ShowMessageBox(QWidget* owner,
                   std::u16string_view caption,
                   std::u16string_view text,
                   std::uint32_t style);

int ShowErrorMessage(std::u16string_view text);
int ShowWarningMessage(std::u16string_view text);
int ShowInfoMessage(std::u16string_view text);
// The caller's button bits with the icon bits replaced.
int ShowErrorMessageEx(std::uint32_t buttons, std::u16string_view text);
int ShowWarningMessageEx(std::uint32_t buttons, std::u16string_view text);
int AskQuestion(std::uint32_t buttons, std::u16string_view text);
int ShowErrorMessageById(std::uint32_t stringId);
int ShowWarningMessageById(std::uint32_t stringId);
int ShowInfoMessageById(std::uint32_t stringId);
int AskQuestionById(std::uint32_t buttons, std::uint32_t stringId);
// Abort/Retry/Ignore with the warning icon and string 34273.
int AskRetryWordLaunch();
// Owned by the given window, or the main window when null.
int ShowWarningMessageByIdOwned(QWidget* owner, std::uint32_t stringId);

} // namespace Vantrel::QST

namespace Vantrel::QSTW {

// The application's listener: severities 0 and 1 show the error box, 2 the warning box, 3 and
// 4 the information box (a question icon when asked), above 4 nothing (a question then answers
// Cancel). A box that fails to show is dropped (a question answers Cancel). It can also show a
// complete box of its own caption and style (the error box). No state; one thread.
class MessageListener final : public QSR::IMessageListener, public Common::IMessageBoxHost {
  public:
    void ShowMessage(QSR::TMessageSeverity severity, std::u16string_view text) override;
    bool CanAsk() override { return true; }
    QSR::TAskAnswer Ask(QSR::TMessageSeverity severity,
                        QSR::TAskButtons buttons,
                        std::u16string_view text) override;
    int ShowMessageBox(Common::NativeWindow owner,
                       std::u16string_view caption,
                       std::u16string_view text,
                       std::uint32_t style) override;
};

} // namespace Vantrel::QSTW
