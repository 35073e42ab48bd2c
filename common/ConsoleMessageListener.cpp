/*
 * Prints messages to a stream as prefixed UTF-8 lines and answers questions with one preset
 * answer, the severity deciding both the prefix and whether anything is shown.
 */
#include "common/ConsoleMessageListener.h"

#include "platform/text/Utf.h"

#include <ostream>
#include <string_view>

namespace Vantrel::Common {

namespace {

// An empty prefix means the severity is shown by nobody.
std::string_view PrefixFor(QSR::TMessageSeverity severity) {
    if (severity <= 1) {
        return "error: ";
    }
    if (severity == 2) {
        return "warning: ";
    }
    if (severity <= 4) {
        return "info: ";
    }
    return {};
}

} // namespace

void ConsoleMessageListener::ShowMessage(QSR::TMessageSeverity severity, std::u16string_view text) {
    const std::string_view prefix = PrefixFor(severity);
    if (prefix.empty()) {
        return;
    }
    out << prefix << Platform::Utf16ToUtf8(text) << '\n';
}

QSR::TAskAnswer ConsoleMessageListener::Ask(QSR::TMessageSeverity severity,
                                            QSR::TAskButtons /*buttons*/,
                                            std::u16string_view text) {
    // A question that would not be shown is cancelled even when an answer is scripted: severity 9
    // has no prefix, so it prints nothing and returns kAnswerCancel.
    if (!scriptedAnswer || PrefixFor(severity).empty()) {
        return QSR::kAnswerCancel;
    }
    ShowMessage(severity, text);
    return *scriptedAnswer;
}

} // namespace Vantrel::Common
