/*
 * Starts from the defaults of S_OfficeSettings and lets each environment variable replace one
 * field; an empty program name or a time-out that fails its check leaves the default in place.
 */
#include "platform/office/S_OfficeSettings.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace Vantrel::Platform::Office {

namespace {

constexpr long kLongestTimeoutSeconds = 86400;

} // namespace

S_OfficeSettings OfficeSettingsFromEnvironment() {
    S_OfficeSettings settings;
    if (const char* program = std::getenv("QST_SOFFICE"); program != nullptr && *program != '\0') {
        settings.soffice = program;
    }
    if (const char* show = std::getenv("QST_OFFICE_SHOW"); show != nullptr) {
        settings.showResults = std::string_view(show) != "0";
    }
    if (const char* timeout = std::getenv("QST_OFFICE_TIMEOUT"); timeout != nullptr) {
        const std::string_view text(timeout);
        long seconds = 0;
        // from_chars skips no blanks, and the number must reach the end of the text: "90" gives 90
        // seconds, while "90s", "0" and "" keep the default.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (error == std::errc() && end == text.data() + text.size() && seconds >= 1 &&
            seconds <= kLongestTimeoutSeconds) {
            settings.timeout = std::chrono::seconds(seconds);
        }
    }
    return settings;
}

} // namespace Vantrel::Platform::Office
