#pragma once

#include "common/MessageReporting.h"

#include <cstdint>
#include <string_view>

namespace Vantrel::QST {

// Reports a program message as the page model's operations do: to the user through the message
// listener, except while an unattended conversion runs (g_bUnattendedConversion), when nobody is
// there to close a box and the composed text goes to the process log instead (severities 0 and 1
// as errors, 2 as a warning, the rest as information). `insert` fills the message's "%s" when
// given. Never throws.
void ReportOrLogMessage(std::uint32_t number,
                        Vantrel::QSR::TMessageSeverity severity,
                        std::u16string_view insert = {});
// The same for a text already composed (a message with two inserts, or several joined).
void ReportOrLogText(std::u16string_view text, Vantrel::QSR::TMessageSeverity severity) noexcept;

} // namespace Vantrel::QST
