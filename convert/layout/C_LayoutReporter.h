#pragma once

#include "common/MessageReporting.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

// The reports of one page's layout analysis. A damaged or hostile page can trip the same limit
// thousands of times; the user sees each message once per page. While an unattended conversion
// runs (g_bUnattendedConversion) nobody is there to close a box, so reports go to the log.
// Made for one page and dropped with it. One thread; never throws.
class C_LayoutReporter {
  public:
    // Shows the catalogue message, unless it was already shown through this reporter.
    void ReportOnce(std::uint32_t number, Vantrel::QSR::TMessageSeverity severity) noexcept;
    // The same with two inserts in place of its first two "%s".
    void ReportOnce(std::uint32_t number,
                    Vantrel::QSR::TMessageSeverity severity,
                    std::u16string_view insert1,
                    std::u16string_view insert2) noexcept;
    // A page that degrades at a limit of the analysis' tables: one log line per distinct text,
    // which must be a literal (it is remembered by reference).
    void LogLimitOnce(std::string_view text) noexcept;

  private:
    bool FirstTime(std::uint32_t number) noexcept;

    std::vector<std::uint32_t> shown;
    std::vector<std::string_view> logged;
};

} // namespace Vantrel::QST
