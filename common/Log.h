#pragma once

#include <string_view>

// A minimal process log for diagnostics that are not user messages (a decoder library's error
// callback, a repaired cross-reference table). User-visible messages go through
// MessageReporting.h instead. Without a sink every line is dropped. Never log passwords, keys
// or document text that may be secret. Thread rule: the sink pointer is set once at start-up;
// LogMessage may be called from any thread, and the sink must accept that.
namespace Vantrel::Common {

enum class LogLevel { Debug, Info, Warning, Error };

class ILogSink {
  public:
    virtual ~ILogSink() = default;
    // Receives one line of text (no trailing newline). Must not throw.
    virtual void Write(LogLevel level, std::string_view text) noexcept = 0;
};

// Installs the process-wide sink (not owned; null drops everything).
void SetLogSink(ILogSink* sink) noexcept;

// Hands the line to the sink, if any. Never throws.
void LogMessage(LogLevel level, std::string_view text) noexcept;

// "debug", "info", "warning", "error".
[[nodiscard]] std::string_view LogLevelName(LogLevel level) noexcept;

} // namespace Vantrel::Common
