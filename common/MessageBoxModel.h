#pragma once

#include "common/MessageReporting.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The rules of the program's own message box, without any window: how its text is wrapped,
// which icon and buttons a style shows, which button is the default, what a click returns, and
// how the application's listener turns severities and questions into boxes. The dialog only
// lays out what this model decides. Pure functions; safe on any thread.
namespace Vantrel::Common {

// Bits of a message-box style, a plain number that callers combine with |: the button set in
// the low four bits, the icon in the next four, the default button in the four above.
inline constexpr std::uint32_t kMbButtonMask = 0x000F;
inline constexpr std::uint32_t kMbOk = 0x0000;
inline constexpr std::uint32_t kMbOkCancel = 0x0001;
inline constexpr std::uint32_t kMbAbortRetryIgnore = 0x0002;
inline constexpr std::uint32_t kMbYesNoCancel = 0x0003;
inline constexpr std::uint32_t kMbYesNo = 0x0004;
inline constexpr std::uint32_t kMbRetryCancel = 0x0005;
inline constexpr std::uint32_t kMbCancelTryContinue = 0x0006;
inline constexpr std::uint32_t kMbIconMask = 0x00F0;
inline constexpr std::uint32_t kMbIconError = 0x0010;
inline constexpr std::uint32_t kMbIconQuestion = 0x0020;
inline constexpr std::uint32_t kMbIconWarning = 0x0030;
inline constexpr std::uint32_t kMbIconInformation = 0x0040;
inline constexpr std::uint32_t kMbDefaultButtonMask = 0x0F00;
inline constexpr std::uint32_t kMbDefaultButton2 = 0x0100;
inline constexpr std::uint32_t kMbDefaultButton3 = 0x0200;
inline constexpr std::uint32_t kMbHelp = 0x4000;

// Dialog results, fixed numbers that callers compare against; 0 means no button of the box.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
inline constexpr int kIdHelp = 9;
inline constexpr int kIdTryAgain = 10;
inline constexpr int kIdContinue = 11;

enum class MessageBoxIcon { None, Error, Question, Warning, Information };

// The three button places, left to right; an empty caption is a hidden button.
struct MessageBoxButtons {
    std::array<std::u16string_view, 3> captions;
    // Index of the default push button (0 left, 1 middle, 2 right).
    int defaultIndex = 0;
};

// Texts longer than 39 characters without a line break get every sixth blank replaced by a
// line break; others come back unchanged.
[[nodiscard]] std::u16string WrapLongText(std::u16string_view text);

[[nodiscard]] MessageBoxIcon IconForStyle(std::uint32_t style) noexcept;

// Buttons and default button of the style. The default-button bits count the shown buttons,
// so a box whose left place is hidden never makes a hidden button the default.
[[nodiscard]] MessageBoxButtons ButtonsForStyle(std::uint32_t style) noexcept;

// The dialog result of a button caption ("OK" 1 ... "Continue" 11); 0 for any other text.
[[nodiscard]] int ResultForCaption(std::u16string_view caption) noexcept;

// Resource ids and English texts of the listener's captions.
inline constexpr std::uint32_t kErrorCaptionStringId = 34262;
inline constexpr std::uint32_t kWarningCaptionStringId = 34210;
inline constexpr std::u16string_view kErrorCaption = u"Error";
inline constexpr std::u16string_view kWarningCaption = u"Warning";
inline constexpr std::u16string_view kProductCaption = u"Quillstone";

// What the application's listener shows for one report or question.
struct ListenerBox {
    std::u16string_view caption;
    std::uint32_t style = 0;
};

// The box for ShowMessage; none for severities above 4.
[[nodiscard]] std::optional<ListenerBox> ListenerBoxForMessage(QSR::TMessageSeverity severity);

// The box for Ask (question icon for severities 3 and 4); none for severities above 4,
// which the listener answers with kAnswerCancel.
[[nodiscard]] std::optional<ListenerBox> ListenerBoxForQuestion(QSR::TMessageSeverity severity,
                                                                QSR::TAskButtons buttons);

// The box buttons for a question's button kind: 0 Abort/Retry/Ignore, 1 OK/Cancel,
// 2 Retry/Cancel, 3 Yes/No, 4 Yes/No/Cancel, any other OK/Cancel.
[[nodiscard]] std::uint32_t ButtonStyleForAsk(QSR::TAskButtons buttons) noexcept;

// The listener's answer for a dialog result (everything unknown is Cancel).
[[nodiscard]] QSR::TAskAnswer AnswerForDialogResult(int dialogResult) noexcept;

} // namespace Vantrel::Common
