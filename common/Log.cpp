#include "common/Log.h"

#include <atomic>

namespace Vantrel::Common {

namespace {

// Atomic so that a decoder callback on a worker thread reads a whole pointer.
std::atomic<ILogSink*> g_logSink{nullptr};

} // namespace

void SetLogSink(ILogSink* sink) noexcept {
    g_logSink.store(sink);
}

void LogMessage(LogLevel level, std::string_view text) noexcept {
    if (ILogSink* sink = g_logSink.load()) {
        sink->Write(level, text);
    }
}

std::string_view LogLevelName(LogLevel level) noexcept {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "error";
}

} // namespace Vantrel::Common
