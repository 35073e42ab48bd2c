#include "platform/color/IccContext.h"

#include "common/Log.h"

#include <array>
#include <charconv>
#include <lcms2.h>
#include <stdexcept>
#include <string>

namespace Vantrel::Platform::Color {

namespace {

// Called by the library from inside its C code: nothing may escape, so the text is only
// copied into one log line and any failure while doing so is dropped.
void LogLibraryError(cmsContext, cmsUInt32Number code, const char* text) {
    try {
        std::string line = "colour profile: ";
        line += text != nullptr ? text : "unknown error";
        std::array<char, 16> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), code).ptr;
        line += " (";
        line.append(digits.data(), end);
        line += ')';
        Common::LogMessage(Common::LogLevel::Warning, line);
    } catch (...) {
        Common::LogMessage(Common::LogLevel::Warning, "colour profile: error");
    }
}

} // namespace

IccContext::IccContext() : handle(cmsCreateContext(nullptr, nullptr)) {
    if (handle == nullptr) {
        throw std::runtime_error("colour management context could not be made");
    }
    cmsSetLogErrorHandlerTHR(static_cast<cmsContext>(handle), LogLibraryError);
}

IccContext::~IccContext() {
    cmsDeleteContext(static_cast<cmsContext>(handle));
}

} // namespace Vantrel::Platform::Color
