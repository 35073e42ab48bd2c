/*
 * Installs a sink that collects lines, then checks that messages sent before and after its
 * installation leave no trace.
 */
#include "common/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::Common {
namespace {

class CollectingSink : public ILogSink {
  public:
    void Write(LogLevel level, std::string_view text) noexcept override {
        // Copies the text, because the view need not outlive the call.
        lines.push_back(std::string(LogLevelName(level)) + " " + std::string(text));
    }
    std::vector<std::string> lines;
};

TEST(LogTest, LinesReachOnlyTheInstalledSink) {
    LogMessage(LogLevel::Error, "dropped without a sink");
    CollectingSink sink;
    SetLogSink(&sink);
    LogMessage(LogLevel::Warning, "JBIG2: bad segment");
    LogMessage(LogLevel::Debug, "xref rebuilt");
    // The sink is a local object the log does not own, so it is uninstalled before it goes out of
    // scope.
    SetLogSink(nullptr);
    LogMessage(LogLevel::Info, "dropped again");
    EXPECT_EQ(sink.lines,
              (std::vector<std::string>{"warning JBIG2: bad segment", "debug xref rebuilt"}));
}

} // namespace
} // namespace Vantrel::Common
