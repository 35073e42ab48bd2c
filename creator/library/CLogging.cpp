/*
 * Builds one text line from a level, an optional text and two error codes, and passes it to a
 * single callback shared by the whole process. The UTF-8 methods go through LogText, which
 * converts and forwards to Log; the UTF-16 ones call Log directly. Levels are 0 for info, 1 for
 * warning and 2 for error, and those below the minimum are dropped. Nothing is sent until
 * SetLogCallback installs a callback.
 */
#include "creator/library/CLogging.h"

#include "platform/text/Utf.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace Vantrel::KRD {

namespace {

// The library's log state: the callback and the minimum level, read and written under the
// log lock; the line is built and the callback called outside it.
struct LogState {
    std::mutex lock;
    LogCallback callback = nullptr;
    unsigned minimumLevel = 2;
};

LogState& State() {
    // Built on first use, so logging also works during the start-up of other static objects.
    static LogState state;
    return state;
}

void AppendAscii(std::u16string& line, std::string_view text) {
    for (const char c : text) {
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended.
        line += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
}

void AppendHex(std::u16string& line, std::string_view label, std::uintptr_t value) {
    char buffer[32];
    // Eight digits is a minimum, not a limit: 255 gives 0x000000ff, and a longer address keeps all
    // its digits.
    std::snprintf(buffer, sizeof buffer, "0x%08lx", static_cast<unsigned long>(value));
    AppendAscii(line, label);
    AppendAscii(line, buffer);
}

constexpr std::string_view kLevelNames[] = {": INFO", ": WARNING", ": ERROR"};

} // namespace

void SetLogCallback(LogCallback callback, unsigned minimumLevel) noexcept {
    LogState& state = State();
    const std::lock_guard guard(state.lock);
    state.callback = callback;
    state.minimumLevel = minimumLevel;
}

std::u16string SystemMessage(std::uint32_t error) {
    // strerrordesc_np knows exactly the numbers the system has texts for (null otherwise) and,
    // unlike strerror, neither translates nor shares a buffer between threads.
    const char* text = error <= 4096 ? strerrordesc_np(static_cast<int>(error)) : nullptr;
    if (text == nullptr) {
        return {};
    }
    std::string_view message(text);
    // Trailing dots and white space go because more fields may follow the message on the same
    // line.
    while (!message.empty() &&
           std::string_view(" \r\n\t.").find(message.back()) != std::string_view::npos) {
        message.remove_suffix(1);
    }
    return Platform::Utf8ToUtf16Replacing(message);
}

// Sender 0x1000, level 1, text "low", EEC 5 and SEC 2 give "SenderID: 0x00001000: WARNING: low: No
// such file or directory: EEC = 0x00000005: SEC = 0x00000002". A null text or a zero code leaves
// its part out.
std::u16string
FormatLogLine(const void* sender, unsigned level, const char16_t* text, const CError& error) {
    // Keeps the index into kLevelNames within its three entries.
    if (level > 2) {
        return {};
    }
    std::u16string line;
    AppendHex(line, "SenderID: ", reinterpret_cast<std::uintptr_t>(sender));
    AppendAscii(line, kLevelNames[level]);
    if (text != nullptr) {
        AppendAscii(line, ": ");
        line += text;
    }
    if (error.SEC != 0) {
        if (const std::u16string message = SystemMessage(error.SEC); !message.empty()) {
            AppendAscii(line, ": ");
            line += message;
        }
    }
    if (error.EEC != 0) {
        AppendHex(line, ": EEC = ", error.EEC);
    }
    if (error.SEC != 0) {
        AppendHex(line, ": SEC = ", error.SEC);
    }
    if (line.size() > kMaxLogLineChars) {
        line.resize(kMaxLogLineChars);
    }
    return line;
}

void CLogging::Log(unsigned level, const char16_t* text, CError error) noexcept {
    LogCallback callback = nullptr;
    unsigned minimumLevel = 0;
    {
        // Copied and released before the call, so a callback may itself use SetLogCallback without
        // deadlock.
        LogState& state = State();
        const std::lock_guard guard(state.lock);
        callback = state.callback;
        minimumLevel = state.minimumLevel;
    }
    if (callback == nullptr || level < minimumLevel || level > 2) {
        return;
    }
    try {
        lineBuffer = FormatLogLine(this, level, text, error);
        // The pointer serves only during the call, as the buffer is cleared afterwards; a callback
        // must copy text it wants to keep.
        callback(lineBuffer.c_str());
    } catch (...) {
        // A line that cannot be built, or a callback that throws, costs only this line.
    }
    lineBuffer.clear();
}

void CLogging::Info(const char16_t* text, CError error) noexcept {
    Log(0, text, error);
}
void CLogging::Warning(const char16_t* text, CError error) noexcept {
    Log(1, text, error);
}
void CLogging::Error(const char16_t* text, CError error) noexcept {
    Log(2, text, error);
}

void CLogging::LogText(unsigned level, std::string_view text, const CError& error) noexcept {
    {
        LogState& state = State();
        const std::lock_guard guard(state.lock);
        // Spares the conversion when the line would be dropped; Log reads the state again, as it
        // may have changed since.
        if (state.callback == nullptr || level < state.minimumLevel) {
            return;
        }
    }
    try {
        const std::u16string wide = Platform::Utf8ToUtf16Replacing(text);
        Log(level, wide.c_str(), error);
    } catch (...) {
        // If the conversion fails, the level and error codes are still logged, without the text.
        Log(level, nullptr, error);
    }
}

void CLogging::InfoText(std::string_view text, CError error) noexcept {
    LogText(0, text, error);
}
void CLogging::WarningText(std::string_view text, CError error) noexcept {
    LogText(1, text, error);
}
void CLogging::ErrorText(std::string_view text, CError error) noexcept {
    LogText(2, text, error);
}

} // namespace Vantrel::KRD
