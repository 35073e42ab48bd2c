/*
 * Checks the printed lines byte for byte and the answers given with and without a scripted answer.
 */
#include "common/ConsoleMessageListener.h"

#include <gtest/gtest.h>
#include <sstream>

namespace Vantrel::Common {
namespace {

TEST(ConsoleMessageListenerTest, PrintsOneUtf8LinePerShownSeverity) {
    std::ostringstream out;
    ConsoleMessageListener listener(out);
    // Six severities give five lines, because 5 has no prefix. The text is one three-byte
    // character and one surrogate pair, which must become a single four-byte sequence.
    for (QSR::TMessageSeverity severity = 0; severity <= 5; ++severity) {
        listener.ShowMessage(severity, u"\u20AC\U0001F600");
    }
    EXPECT_EQ(out.str(), "error: \xE2\x82\xAC\xF0\x9F\x98\x80\n"
                         "error: \xE2\x82\xAC\xF0\x9F\x98\x80\n"
                         "warning: \xE2\x82\xAC\xF0\x9F\x98\x80\n"
                         "info: \xE2\x82\xAC\xF0\x9F\x98\x80\n"
                         "info: \xE2\x82\xAC\xF0\x9F\x98\x80\n");
}

TEST(ConsoleMessageListenerTest, AsksOnlyWithAScriptedAnswer) {
    std::ostringstream out;
    ConsoleMessageListener silent(out);
    EXPECT_FALSE(silent.CanAsk());
    EXPECT_EQ(silent.Ask(2, QSR::kYesNo, u"q"), QSR::kAnswerCancel);

    ConsoleMessageListener scripted(out, QSR::kAnswerYes);
    EXPECT_TRUE(scripted.CanAsk());
    EXPECT_EQ(scripted.Ask(3, QSR::kYesNo, u"replace?"), QSR::kAnswerYes);
    EXPECT_EQ(scripted.Ask(9, QSR::kYesNo, u"hidden"), QSR::kAnswerCancel);
    // One line for three questions: the unscripted one and the hidden one leave no output.
    EXPECT_EQ(out.str(), "info: replace?\n");
}

} // namespace
} // namespace Vantrel::Common
