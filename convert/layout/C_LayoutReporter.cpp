/*
 * Passes layout messages on to the user or the log while holding back repeats. Catalogue messages
 * are remembered by number and limit lines by their text, in two separate lists. Running out of
 * memory is caught here, since the callers rely on these methods not throwing.
 */
#include "convert/layout/C_LayoutReporter.h"

#include "common/Log.h"
#include "common/MessageCatalogue.h"
#include "convert/model/ReportOrLogMessage.h"
#include "platform/text/Utf.h"

#include <algorithm>

namespace Vantrel::QST {

bool C_LayoutReporter::FirstTime(std::uint32_t number) noexcept {
    if (std::find(shown.begin(), shown.end(), number) != shown.end()) {
        return false;
    }
    try {
        shown.push_back(number);
    } catch (const std::bad_alloc&) {
        // Without room to remember it the message may repeat; that is all.
    }
    return true;
}

void C_LayoutReporter::ReportOnce(std::uint32_t number,
                                  Vantrel::QSR::TMessageSeverity severity) noexcept {
    ReportOnce(number, severity, {}, {});
}

void C_LayoutReporter::ReportOnce(std::uint32_t number,
                                  Vantrel::QSR::TMessageSeverity severity,
                                  std::u16string_view insert1,
                                  std::u16string_view insert2) noexcept {
    // The number is marked before the text is built, so a message lost for want of memory is not
    // tried again. The inserts play no part: the same number with other inserts stays silent.
    if (!FirstTime(number)) {
        return;
    }
    try {
        const std::u16string text = insert1.empty() && insert2.empty()
                                        ? std::u16string(Vantrel::Common::GetMessageText(number))
                                        : Vantrel::Common::ComposeMessage(number, insert1, insert2);
        ReportOrLogText(text, severity);
    } catch (const std::bad_alloc&) {
        Vantrel::Common::LogMessage(Vantrel::Common::LogLevel::Warning,
                                    "layout analysis message lost (no memory)");
    }
}

void C_LayoutReporter::LogLimitOnce(std::string_view text) noexcept {
    // Compares the characters, not the addresses, so equal literals from different places share
    // one line.
    if (std::find(logged.begin(), logged.end(), text) != logged.end()) {
        return;
    }
    try {
        logged.push_back(text);
    } catch (const std::bad_alloc&) {
        // A text that cannot be remembered is not logged at all, whereas FirstTime lets its
        // message through in the same case.
        return;
    }
    Vantrel::Common::LogMessage(Vantrel::Common::LogLevel::Warning, text);
}

} // namespace Vantrel::QST
