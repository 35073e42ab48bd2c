/*
 * Exercises message composition on its own, then the reporting and asking calls through an
 * installed listener. The composition tests compare returned strings, while the later ones read
 * what a recording listener received or use a listener that throws. The listener is a process-wide
 * pointer, so each test that needs one installs its own, and the test without one clears the
 * pointer first.
 */
#include "common/MessageReporting.h"

#include "common/MessageCatalogue.h"
#include "common/RecordingMessageListener.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Vantrel::Common {
namespace {

struct OneInsertCase {
    const char* name;
    std::uint32_t number;
    std::u16string_view insert;
    std::u16string_view expected;
};

// Only a literal "%s" in the message counts as a placeholder. Message 36 has just "%d", so its
// insert lands on a new line, and number 37 has no text, which leaves a line break followed by the
// insert. Codes inside an insert are copied unchanged.
constexpr OneInsertCase kOneInsertCases[] = {
    {"PlaceholderReplaced", 50, u"/home/u/x.rtf",
     u"File exists: /home/u/x.rtf. Do you want to replace it?"},
    {"NoPlaceholderGoesOnOwnLine", 21, u"page.tqst",
     u"Template file has not been found\npage.tqst"},
    {"InsertIsNotAFormat", 50, u"%s%d%n", u"File exists: %s%d%n. Do you want to replace it?"},
    {"OtherFormatCodesStay", 36, u"7", u"\n line %d - %d hits \n7"},
    {"HoleGetsOnlyTheInsert", 37, u"x", u"\nx"},
    {"QuotedInsert", 150, u"UniJIS-UCS2-H", u"Cannot find required CMap file: \"UniJIS-UCS2-H\""},
};

TEST(MessageReportingTest, ComposesOneInsert) {
    for (const auto& c : kOneInsertCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComposeMessage(c.number, c.insert), c.expected);
    }
}

struct TwoInsertCase {
    const char* name;
    std::uint32_t number;
    std::u16string_view expected;
};

// Each insert that finds no placeholder gets its own line, in argument order. Message 50 has one
// "%s", so "3" fills it and "4" follows the text after a line break.
constexpr TwoInsertCase kTwoInsertCases[] = {
    {"BothPlaceholders", 57, u"Error (curVertical=3, curHorizontal=4). Page will be skipped"},
    {"OnlyFirstPlaceholder", 50, u"File exists: 3. Do you want to replace it?\n4"},
    {"NoPlaceholder", 21, u"Template file has not been found\n3\n4"},
};

TEST(MessageReportingTest, ComposesTwoInserts) {
    for (const auto& c : kTwoInsertCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComposeMessage(c.number, u"3", u"4"), c.expected);
    }
}

TEST(MessageReportingTest, CompositionIsCutAtTheBufferSize) {
    const std::u16string huge(10000, u'a');
    const std::u16string one = ComposeMessage(50, huge);
    ASSERT_EQ(one.size(), kMaxComposedLength);
    EXPECT_EQ(one.substr(0, 13), u"File exists: ");
    // The first insert already fills the result, and the remaining pieces must then add nothing.
    EXPECT_EQ(ComposeMessage(57, huge, huge).size(), kMaxComposedLength);
    // The message has 32 units, the line break 1 and the insert 5, so a short result is neither
    // cut nor padded.
    EXPECT_EQ(ComposeMessage(21, u"short").size(), 38u);

    // "File exists: " is 13 units; 4,081 more fill the buffer but one, and the next character
    // is a surrogate pair that does not fit: neither half may be left behind.
    const std::u16string pairAtTheCut = std::u16string(4081, u'a') + u"\U0001F600";
    const std::u16string cut = ComposeMessage(50, pairAtTheCut);
    EXPECT_EQ(cut.size(), kMaxComposedLength - 1);
    EXPECT_EQ(cut.back(), u'a');
}

TEST(MessageReportingTest, ReportsReachTheListener) {
    RecordingMessageListener listener;
    // Declared after the listener, so it is destroyed first, while the listener still exists.
    ScopedMessageListener installed(listener);
    ReportText(u"", 0);
    ReportText(u"plain", 3);
    ReportMessage(66, 1);
    ReportMessageWithText(50, u"a.doc", 2);
    ReportMessageWithTwoTexts(57, 0, u"1", u"2");
    ReportMessageWithAnsiText(3, "Cr\x80pt");

    const auto& entries = listener.Entries();
    // Six reports were made, but the empty text never reaches the listener.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].text, u"plain");
    EXPECT_EQ(entries[0].severity, 3u);
    EXPECT_EQ(entries[1].text, GetMessageText(66));
    EXPECT_EQ(entries[1].severity, 1u);
    EXPECT_EQ(entries[2].text, u"File exists: a.doc. Do you want to replace it?");
    EXPECT_EQ(entries[3].text, u"Error (curVertical=1, curHorizontal=2). Page will be skipped");
    EXPECT_EQ(entries[4].severity, 2u);
    // Byte 0x80 is the euro sign in Windows-1252. The message has 47 units before its placeholder
    // and the converted insert has 5, hence 52.
    EXPECT_EQ(entries[4].text.substr(0, 52),
              u"(1) This version of Quillstone can not process Cr\u20ACpt");
}

TEST(MessageReportingTest, QuestionsGoToTheListener) {
    RecordingMessageListener listener;
    ScopedMessageListener installed(listener);
    listener.ScriptAnswers({QSR::kAnswerNo});
    EXPECT_TRUE(CanAskUser());
    EXPECT_EQ(AskUser(50, u"out.png", 2, QSR::kYesNoCancel), QSR::kAnswerNo);
    ASSERT_EQ(listener.Entries().size(), 1u);
    EXPECT_TRUE(listener.Entries()[0].asked);
    EXPECT_EQ(listener.Entries()[0].buttons, QSR::kYesNoCancel);
    EXPECT_EQ(listener.Entries()[0].text, u"File exists: out.png. Do you want to replace it?");
}

TEST(MessageReportingTest, WithoutListenerNothingHappensAndQuestionsCancel) {
    SetMessageListener(nullptr);
    ReportMessage(66, 1);
    ReportText(u"x", 0);
    EXPECT_FALSE(CanAskUser());
    // Cancel comes back although the Yes/No button set does not offer it, so callers must handle
    // it for every set.
    EXPECT_EQ(AskUser(154, u"x", 1, QSR::kYesNo), QSR::kAnswerCancel);
}

class ThrowingListener : public QSR::IMessageListener {
  public:
    void ShowMessage(QSR::TMessageSeverity, std::u16string_view) override {
        throw std::runtime_error("box failed");
    }
    bool CanAsk() override { throw std::runtime_error("no display"); }
    QSR::TAskAnswer Ask(QSR::TMessageSeverity, QSR::TAskButtons, std::u16string_view) override {
        // Not derived from std::exception, so only a catch-all handler stops it.
        throw 42;
    }
};

TEST(MessageReportingTest, ListenerExceptionsAreDropped) {
    ThrowingListener listener;
    ScopedMessageListener installed(listener);
    // The guard around the listener call is noexcept, so an exception that got past its handler
    // would end the test program instead of just failing this check.
    EXPECT_NO_THROW(ReportText(u"x", 0));
    EXPECT_NO_THROW(ReportMessage(66, 1));
    EXPECT_NO_THROW(ReportMessageWithText(50, u"x", 2));
    EXPECT_NO_THROW(ReportMessageWithTwoTexts(57, 0, u"1", u"2"));
    EXPECT_NO_THROW(ReportMessageWithAnsiText(3, "x"));
    EXPECT_FALSE(CanAskUser());
    EXPECT_EQ(AskUser(50, u"x", 2, QSR::kYesNo), QSR::kAnswerCancel);
}

} // namespace
} // namespace Vantrel::Common
