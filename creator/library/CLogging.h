#pragma once

#include "common/CError.h"

#include <string>
#include <string_view>

// The logging base of the creation library's working classes: one line per event, handed to
// the one process-wide callback (set by ZV_KRD2_SetLogFunc). A line reads
// "SenderID: 0x<object address>: INFO|WARNING|ERROR[: text][: system message][: EEC = 0x..]
// [: SEC = 0x..]" and is cut to 1023 characters. Nothing is built without a callback or below
// the minimum level (2 at load). Never throws. Thread rule: one logging object logs from one
// thread at a time; the callback may be entered from several threads at once.
namespace Vantrel::KRD {

using LogCallback = void (*)(const char16_t* line);

// The longest line, without its terminating NUL.
inline constexpr std::size_t kMaxLogLineChars = 1023;

// Sets the callback (null: none) and the minimum level under the log lock.
void SetLogCallback(LogCallback callback, unsigned minimumLevel) noexcept;

// The system's text for an error number (errno), without its trailing blanks and full stops;
// empty when it has none.
[[nodiscard]] std::u16string SystemMessage(std::uint32_t error);

// The line for one event, or empty when the level is not 0, 1 or 2.
[[nodiscard]] std::u16string
FormatLogLine(const void* sender, unsigned level, const char16_t* text, const CError& error);

class CLogging {
  public:
    CLogging() = default;
    virtual ~CLogging() = default;
    CLogging(const CLogging&) = delete;
    CLogging& operator=(const CLogging&) = delete;

    virtual void Log(unsigned level, const char16_t* text, CError error) noexcept;
    virtual void Info(const char16_t* text, CError error) noexcept;
    virtual void Warning(const char16_t* text, CError error) noexcept;
    virtual void Error(const char16_t* text, CError error) noexcept;

    // The same with UTF-8 text, for lines built from paths and numbers.
    void InfoText(std::string_view text, CError error = {}) noexcept;
    void WarningText(std::string_view text, CError error = {}) noexcept;
    void ErrorText(std::string_view text, CError error = {}) noexcept;

  private:
    void LogText(unsigned level, std::string_view text, const CError& error) noexcept;

    std::u16string lineBuffer; // empty between events
};

} // namespace Vantrel::KRD
