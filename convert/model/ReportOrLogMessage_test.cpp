/*
 * Checks both destinations of ReportOrLogMessage, with a recording listener and a recording log in
 * place at once so that a message going to the wrong one is noticed.
 */
#include "convert/model/ReportOrLogMessage.h"

#include "common/RecordingMessageListener.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/testing/RecordingLogSink.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Common::RecordingMessageListener;
using Vantrel::Common::ScopedMessageListener;

TEST(ReportOrLogMessageTest, ShowsTheMessageToTheUser) {
    RecordingMessageListener listener;
    // Declared after the listener, so it is destroyed before it.
    const ScopedMessageListener installed(listener);
    Vantrel::Testing::RecordingLogSink log;
    ReportOrLogMessage(52, 1, u"Extra");
    ReportOrLogMessage(55, 1);
    ASSERT_EQ(listener.Entries().size(), 2U);
    EXPECT_EQ(listener.Entries()[0].text, u"Errors in the XML template nodes: Unknown node\tExtra");
    EXPECT_EQ(listener.Entries()[1].text, u"XML Load Error");
    EXPECT_EQ(listener.Entries()[1].severity, 1U);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ReportOrLogMessageTest, LogsInsteadWhileAnUnattendedConversionRuns) {
    RecordingMessageListener listener;
    const ScopedMessageListener installed(listener);
    Vantrel::Testing::RecordingLogSink log;
    const ScopedSwitch unattended(g_bUnattendedConversion, std::uint8_t{1});
    ReportOrLogMessage(52, 1, u"\u00e9l\u00e9ment");
    // One message number with two severities, so the line's prefix can only come from the
    // severity.
    ReportOrLogMessage(66, 2);
    ReportOrLogMessage(66, 3);
    EXPECT_TRUE(listener.Entries().empty());
    ASSERT_EQ(log.Lines().size(), 3U);
    EXPECT_EQ(log.Lines()[0],
              "error: Errors in the XML template nodes: Unknown node\t\xC3\xA9l\xC3\xA9ment");
    // rfind from position 0 tests the start of the line only.
    EXPECT_EQ(log.Lines()[1].rfind("warning: ", 0), 0U);
    EXPECT_EQ(log.Lines()[2].rfind("info: ", 0), 0U);
}

} // namespace

} // namespace Vantrel::QST
