#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The listener interface through which every subsystem tells the user something, and the
// process-wide reporting operations in front of it. Code never opens windows itself: it reports
// here, and whatever listener the program installed (a dialog, a console, a recorder in tests)
// shows it. Thread rule: one thread (the user-interface thread); the listener pointer is a
// plain process-wide value. No reporting operation ever throws.
namespace Vantrel::QSR {

// 0 and 1 error, 2 warning, 3 and 4 information; values above 4 are shown by nobody.
using TMessageSeverity = std::uint32_t;

enum TAskButtons : std::uint32_t {
    kAbortRetryIgnore = 0,
    kOkCancel = 1,
    kRetryCancel = 2,
    kYesNo = 3,
    kYesNoCancel = 4
};

enum TAskAnswer : std::uint32_t {
    kAnswerOk = 0,
    kAnswerYes = 1,
    kAnswerNo = 2,
    kAnswerCancel = 3,
    kAnswerAbort = 4,
    kAnswerRetry = 5,
    kAnswerIgnore = 6
};

class IMessageListener {
  public:
    virtual ~IMessageListener() = default;
    // Shows the text; returns when the user has closed it.
    virtual void ShowMessage(TMessageSeverity severity, std::u16string_view text) = 0;
    // Whether questions can be put to a user at all.
    virtual bool CanAsk() = 0;
    // Shows the question and returns the button chosen.
    virtual TAskAnswer
    Ask(TMessageSeverity severity, TAskButtons buttons, std::u16string_view text) = 0;
};

} // namespace Vantrel::QSR

namespace Vantrel::Common {

// Installs the process-wide listener (not owned; null removes it). Without a listener every
// report is dropped, CanAskUser is false and AskUser answers kAnswerCancel.
void SetMessageListener(QSR::IMessageListener* listener);

// The installed listener, or null.
[[nodiscard]] QSR::IMessageListener* GetMessageListener();

// Shows the text as it stands; an empty text shows nothing.
void ReportText(std::u16string_view text, QSR::TMessageSeverity severity);

// Shows the catalogue text of the message number.
void ReportMessage(std::uint32_t number, QSR::TMessageSeverity severity);

// Shows the message with the insert in place of its first "%s" (or on a line of its own when
// the text has no "%s").
void ReportMessageWithText(std::uint32_t number,
                           std::u16string_view insert,
                           QSR::TMessageSeverity severity);

// Shows the message with two inserts in place of its first two "%s".
void ReportMessageWithTwoTexts(std::uint32_t number,
                               QSR::TMessageSeverity severity,
                               std::u16string_view insert1,
                               std::u16string_view insert2);

// Shows the message as a warning, with an insert given in Windows-1252.
void ReportMessageWithAnsiText(std::uint32_t number, std::string_view ansiInsert);

// The listener's CanAsk; false without a listener or when the listener throws.
[[nodiscard]] bool CanAskUser();

// Puts the composed question to the listener; kAnswerCancel without a listener or on any
// exception.
[[nodiscard]] QSR::TAskAnswer AskUser(std::uint32_t number,
                                      std::u16string_view insert,
                                      QSR::TMessageSeverity severity,
                                      QSR::TAskButtons buttons);

// The longest composition; longer results are cut to this many UTF-16 units (one fewer when
// the cut would split a surrogate pair).
inline constexpr std::size_t kMaxComposedLength = 4095;

// The text the reporting operations above show for one or two inserts (pure apart from the
// translator that GetMessageText asks). Throws only std::bad_alloc.
[[nodiscard]] std::u16string ComposeMessage(std::uint32_t number, std::u16string_view insert);
[[nodiscard]] std::u16string
ComposeMessage(std::uint32_t number, std::u16string_view insert1, std::u16string_view insert2);

} // namespace Vantrel::Common
