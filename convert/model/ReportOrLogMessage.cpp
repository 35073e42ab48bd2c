#include "convert/model/ReportOrLogMessage.h"

#include "common/Log.h"
#include "common/MessageCatalogue.h"
#include "convert/model/ConversionSwitches.h"
#include "platform/text/Utf.h"

namespace {

Vantrel::Common::LogLevel LevelOf(Vantrel::QSR::TMessageSeverity severity) {
    if (severity <= 1) {
        return Vantrel::Common::LogLevel::Error;
    }
    return severity == 2 ? Vantrel::Common::LogLevel::Warning : Vantrel::Common::LogLevel::Info;
}

} // namespace

void ReportOrLogMessage(std::uint32_t number,
                        Vantrel::QSR::TMessageSeverity severity,
                        std::u16string_view insert) {
    if (g_bUnattendedConversion == 0) {
        if (insert.empty()) {
            Vantrel::Common::ReportMessage(number, severity);
        } else {
            Vantrel::Common::ReportMessageWithText(number, insert, severity);
        }
        return;
    }
    try {
        const std::u16string text = insert.empty()
                                        ? std::u16string(Vantrel::Common::GetMessageText(number))
                                        : Vantrel::Common::ComposeMessage(number, insert);
        Vantrel::Common::LogMessage(LevelOf(severity), Vantrel::Platform::Utf16ToUtf8(text));
    } catch (...) {
        // A report must never end the operation that makes it; without memory there is no log.
        return;
    }
}
