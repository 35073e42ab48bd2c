/*
 * Starts from the defaults in the settings struct and lets environment variables replace the
 * program paths and the password. The time limit can shorten waits but never lengthen them. An
 * empty path or a malformed limit leaves the defaults in place.
 */
#include "creator/library/PrintSettings.h"

#include "platform/text/Utf.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace Vantrel::KRD {

namespace {

void TakePath(const char* name, std::filesystem::path& path) {
    if (const char* value = std::getenv(name); value != nullptr && *value != 0) {
        path = value;
    }
}

} // namespace

S_PrintSettings PrintSettingsFromEnvironment() {
    S_PrintSettings settings;
    TakePath("QST_SOFFICE", settings.soffice);
    TakePath("QST_PYTHON", settings.python);
    TakePath("QST_LP", settings.lp);
    if (const char* value = std::getenv("QST_DOCUMENT_PASSWORD"); value != nullptr) {
        settings.documentPassword = Platform::Utf8ToUtf16Replacing(value);
    }
    if (const char* value = std::getenv("QST_PRINT_TIMEOUT"); value != nullptr) {
        const std::string_view text(value);
        long seconds = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        // The whole text must be a number: "90s" stops at the "s" and an empty text is an error,
        // so neither changes a wait.
        if (error == std::errc() && end == text.data() + text.size() && seconds >= 1 &&
            seconds <= 86400) {
            const std::chrono::milliseconds limit = std::chrono::seconds(seconds);
            // With 200, officeStep falls from 300 s to 200 s while officeStart keeps its 120 s.
            for (auto* wait : {&settings.officeStart, &settings.officeStep, &settings.printCommand,
                               &settings.queue, &settings.jobRecord}) {
                *wait = std::min(*wait, limit);
            }
        }
    }
    return settings;
}

} // namespace Vantrel::KRD
