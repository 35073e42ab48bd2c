/*
 * Sends a message to the user or to the process log. ReportOrLogMessage only composes the text and
 * passes it on; ReportOrLogText reads the switch and picks the destination, so both entry points
 * follow the same rule. Each catches its own exceptions, since composing and converting text can
 * both run out of memory.
 */
#include "convert/model/ReportOrLogMessage.h"

#include "common/Log.h"
#include "common/MessageCatalogue.h"
#include "common/MessageReporting.h"
#include "convert/model/ConversionSwitches.h"
#include "platform/text/Utf.h"

namespace Vantrel::QST {

namespace {

Vantrel::Common::LogLevel LevelOf(Vantrel::QSR::TMessageSeverity severity) {
    if (severity <= 1) {
        return Vantrel::Common::LogLevel::Error;
    }
    return severity == 2 ? Vantrel::Common::LogLevel::Warning : Vantrel::Common::LogLevel::Info;
}

} // namespace

void ReportOrLogText(std::u16string_view text, Vantrel::QSR::TMessageSeverity severity) noexcept {
    try {
        if (g_bUnattendedConversion == 0) {
            Vantrel::Common::ReportText(text, severity);
            return;
        }
        // The log takes UTF-8; the conversion allocates, so it belongs inside the try.
        Vantrel::Common::LogMessage(LevelOf(severity), Vantrel::Platform::Utf16ToUtf8(text));
    } catch (...) {
        // A report must never end the operation that makes it; without memory there is no log.
        return;
    }
}

void ReportOrLogMessage(std::uint32_t number,
                        Vantrel::QSR::TMessageSeverity severity,
                        std::u16string_view insert) {
    try {
        // An empty insert is treated as none given, so the message is used without being composed.
        const std::u16string text = insert.empty()
                                        ? std::u16string(Vantrel::Common::GetMessageText(number))
                                        : Vantrel::Common::ComposeMessage(number, insert);
        ReportOrLogText(text, severity);
    } catch (...) {
        // As above: composing the text ran out of memory.
        return;
    }
}

} // namespace Vantrel::QST
