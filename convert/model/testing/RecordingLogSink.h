#pragma once

#include "common/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Testing {

// Records the process log as "level: text" lines while it lives (installed on construction,
// removed on destruction). One thread.
class RecordingLogSink final : public Vantrel::Common::ILogSink {
  public:
    RecordingLogSink() { Vantrel::Common::SetLogSink(this); }
    ~RecordingLogSink() override { Vantrel::Common::SetLogSink(nullptr); }
    RecordingLogSink(const RecordingLogSink&) = delete;
    RecordingLogSink& operator=(const RecordingLogSink&) = delete;

    void Write(Vantrel::Common::LogLevel level, std::string_view text) noexcept override {
        try {
            lines.push_back(std::string(Vantrel::Common::LogLevelName(level)) + ": " +
                            std::string(text));
        } catch (...) {
            return;
        }
    }
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines; }

  private:
    std::vector<std::string> lines;
};

} // namespace Vantrel::Testing
