/*
 * Shows the program's message boxes with a fixed caption and icon for each kind of message.
 * Whether the text is passed in or looked up by its string id, the calls end in ShowMessageBox,
 * which runs the dialog modally and returns its result. Callers that name no owner share the one
 * in boxOwner. The listener methods at the end turn a severity into the same calls and keep
 * exceptions from their callers.
 */
#include "app/shell/MessageBoxes.h"

#include "app/shell/MessageBoxDlg.h"
#include "app/shell/ShellStrings.h"
#include "common/MessageBoxModel.h"
#include "platform/ui/ModalResponder.h"

#include <QPointer>
#include <QWidget>

#include <string>

namespace Vantrel::QST {

namespace {

using namespace Vantrel::Common;

// The main window, once it exists: the owner of every box (a product-wide value, like the
// frame pointer it mirrors).
QPointer<QWidget> boxOwner;

constexpr std::uint32_t kIconBits = 0x70;

int Show(std::uint32_t captionId, std::u16string_view text, std::uint32_t style) {
    return ShowMessageBox(boxOwner.data(), LoadResourceString(captionId), text, style);
}

int ShowProduct(std::u16string_view text, std::uint32_t style) {
    return Show(kStrApplicationName, text, style);
}

// Clears the caller's icon bits before setting the new ones, since two icons combined by | would
// give a different value. Buttons of 0x124 become 0x104, which keeps the button choice and the
// default button.
std::uint32_t WithIcon(std::uint32_t buttons, std::uint32_t icon) {
    return (buttons & ~kIconBits) | icon;
}

// Id 0 stands for "no message": no box is shown and the result is 0.
int ShowById(std::uint32_t captionId, std::uint32_t stringId, std::uint32_t style) {
    if (stringId == 0) {
        return 0;
    }
    const std::u16string text = LoadResourceString(stringId);
    return Show(captionId, std::u16string_view(text.data(), text.size()), style);
}

} // namespace

void SetMessageBoxOwner(QWidget* owner) {
    // A QPointer becomes null when its widget is destroyed, so a box shown after that has no owner
    // instead of a dangling one.
    boxOwner = owner;
}

QWidget* GetMessageBoxOwner() {
    return boxOwner.data();
}

int ShowMessageBox(QWidget* owner,
                   std::u16string_view caption,
                   std::u16string_view text,
                   std::uint32_t style) {
    // A view with null data means no text at all and shows nothing. An empty string that has data
    // still gets its box.
    if (text.data() == nullptr) {
        return 0;
    }
    // The dialog copies caption and text into its own strings, so the views need to last only for
    // this call.
    MessageBoxDlg dialog(caption, text, style, owner);
    return Ui::RunModal(dialog);
}

int ShowErrorMessage(std::u16string_view text) {
    return Show(kStrErrorCaption, text, kMbIconError);
}
int ShowWarningMessage(std::u16string_view text) {
    return Show(kStrWarningCaption, text, kMbIconWarning);
}
int ShowInfoMessage(std::u16string_view text) {
    return ShowProduct(text, kMbIconInformation);
}
int ShowErrorMessageEx(std::uint32_t buttons, std::u16string_view text) {
    return Show(kStrErrorCaption, text, WithIcon(buttons, kMbIconError));
}
int ShowWarningMessageEx(std::uint32_t buttons, std::u16string_view text) {
    return Show(kStrWarningCaption, text, WithIcon(buttons, kMbIconWarning));
}
int AskQuestion(std::uint32_t buttons, std::u16string_view text) {
    return ShowProduct(text, WithIcon(buttons, kMbIconQuestion));
}
int ShowErrorMessageById(std::uint32_t stringId) {
    return ShowById(kStrErrorCaption, stringId, kMbIconError);
}
int ShowWarningMessageById(std::uint32_t stringId) {
    return ShowById(kStrWarningCaption, stringId, kMbIconWarning);
}
int ShowInfoMessageById(std::uint32_t stringId) {
    return ShowById(kStrApplicationName, stringId, kMbIconInformation);
}
int AskQuestionById(std::uint32_t buttons, std::uint32_t stringId) {
    return ShowById(kStrApplicationName, stringId, WithIcon(buttons, kMbIconQuestion));
}
int AskRetryWordLaunch() {
    return ShowById(kStrWarningCaption, kStrRetryWordLaunch, kMbIconWarning | kMbAbortRetryIgnore);
}
int ShowWarningMessageByIdOwned(QWidget* owner, std::uint32_t stringId) {
    // The check for 0 is repeated because this path does not pass through ShowById, which offers
    // no choice of owner.
    if (stringId == 0) {
        return 0;
    }
    const std::u16string text = LoadResourceString(stringId);
    return ShowMessageBox(owner != nullptr ? owner : boxOwner.data(),
                          LoadResourceString(kStrWarningCaption),
                          std::u16string_view(text.data(), text.size()), kMbIconWarning);
}

} // namespace Vantrel::QST

namespace Vantrel::QSTW {

using namespace Vantrel::Common;

// Severities up to 1 show an error, 2 a warning, 3 and 4 an information box; higher ones show
// nothing.
void MessageListener::ShowMessage(QSR::TMessageSeverity severity, std::u16string_view text) {
    try {
        if (severity <= 1) {
            QST::ShowErrorMessage(text);
        } else if (severity == 2) {
            QST::ShowWarningMessage(text);
        } else if (severity <= 4) {
            QST::ShowInfoMessage(text);
        }
    } catch (...) {
        // A box that cannot be shown is dropped: reporting never fails its caller.
    }
}

// Uses the same severity steps as ShowMessage, then translates the box's result into the caller's
// set of answers.
QSR::TAskAnswer MessageListener::Ask(QSR::TMessageSeverity severity,
                                     QSR::TAskButtons buttons,
                                     std::u16string_view text) {
    try {
        const std::uint32_t boxButtons = Common::ButtonStyleForAsk(buttons);
        int result = 0;
        if (severity <= 1) {
            result = QST::ShowErrorMessageEx(boxButtons, text);
        } else if (severity == 2) {
            result = QST::ShowWarningMessageEx(boxButtons, text);
        } else if (severity <= 4) {
            result = QST::AskQuestion(boxButtons, text);
        } else {
            // A severity above 4 has no box, so the question counts as cancelled.
            return QSR::kAnswerCancel;
        }
        return AnswerForDialogResult(result);
    } catch (...) {
        // A failure to show the box also counts as Cancel, so the caller never takes it for
        // consent.
        return QSR::kAnswerCancel;
    }
}

int MessageListener::ShowMessageBox(NativeWindow owner,
                                    std::u16string_view caption,
                                    std::u16string_view text,
                                    std::uint32_t style) {
    try {
        // The cast is unchecked, so the handle must really be a QWidget pointer; null falls back
        // to the main window.
        auto* window = static_cast<QWidget*>(owner);
        return QST::ShowMessageBox(window != nullptr ? window : QST::GetMessageBoxOwner(), caption,
                                   text, style);
    } catch (...) {
        // The same 0 as for a null text: the caller learns that there was no answer, not why.
        return 0;
    }
}

} // namespace Vantrel::QSTW
