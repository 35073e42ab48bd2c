/*
 * Drives the message boxes with no user present: a responder stands in for the person at the
 * screen, gives the answer a test has set beforehand and records what each box displayed. Most
 * tests call the listener or the free functions directly and compare both the returned value and
 * the last recorded box. The final test installs the listener as the process-wide one and starts
 * from the reporting functions instead. Cases that must stay silent are checked through the number
 * of recorded boxes.
 */
#include "app/shell/MessageBoxes.h"

#include "common/MessageBoxModel.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

using QSR::TAskAnswer;
using QSR::TAskButtons;

// The responder and the listener are members, so each test starts with an empty record. SetUp
// installs only the responder; a test that wants reports to arrive at the listener registers it
// itself.
class MessageBoxesTest : public ::testing::Test {
  protected:
    // The application object comes first because Qt widgets cannot be created without one.
    void SetUp() override {
        Testing::EnsureQtApplication();
        Ui::SetModalResponder(&responder);
    }
    // Both registrations are process-wide pointers to members of this fixture, so they are cleared
    // before the members are destroyed; otherwise the next box or report would use a dangling
    // pointer.
    void TearDown() override {
        Ui::SetModalResponder(nullptr);
        Common::SetMessageListener(nullptr);
    }
    // Needs at least one recorded box, since back() on an empty list is undefined.
    [[nodiscard]] const Ui::SeenDialog& Last() const { return responder.Seen().back(); }

    Ui::ModalResponder responder;
    QSTW::MessageListener listener;
};

TEST_F(MessageBoxesTest, ShowMessageCaptionsAndIconsBySeverity) {
    struct Case {
        QSR::TMessageSeverity severity;
        const char* caption;
        const char* icon;
    };
    constexpr Case kCases[] = {{0, "Error", "error"},
                               {1, "Error", "error"},
                               {2, "Warning", "warning"},
                               {3, "Quillstone", "information"},
                               {4, "Quillstone", "information"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.severity);
        // The answer is set before the call because the box is modal: the call returns only after
        // the box has been answered.
        responder.Answer("ok");
        listener.ShowMessage(c.severity, u"Something happened");
        EXPECT_EQ(Last().title, c.caption);
        EXPECT_EQ(Last().icon, c.icon);
        EXPECT_EQ(Last().buttons, QStringList{"OK"});
        EXPECT_TRUE(Last().texts.contains("Something happened"));
    }
    // Last() would still return the box of severity 4 here, so silence is proved by an unchanged
    // count.
    const std::size_t shown = responder.Seen().size();
    listener.ShowMessage(5, u"nobody sees this");
    EXPECT_EQ(responder.Seen().size(), shown);
}

TEST_F(MessageBoxesTest, AskButtonsAndAnswers) {
    struct Case {
        QSR::TMessageSeverity severity;
        std::uint32_t buttons;
        const char* answer;
        const char* caption;
        const char* icon;
        QStringList shown;
        TAskAnswer expected;
    };
    // The rows pair severities with button sets. Severities 3 and 4 carry the question icon here,
    // unlike in ShowMessage, and closing an OK/Cancel box without pressing a button counts as
    // Cancel.
    const Case kCases[] = {
        {0,
         QSR::kAbortRetryIgnore,
         "retry",
         "Error",
         "error",
         {"Abort", "Retry", "Ignore"},
         QSR::kAnswerRetry},
        {1, 7, "ok", "Error", "error", {"OK", "Cancel"}, QSR::kAnswerOk},
        {2, QSR::kYesNoCancel, "no", "Warning", "warning", {"Yes", "No", "Cancel"}, QSR::kAnswerNo},
        {3, QSR::kYesNo, "yes", "Quillstone", "question", {"Yes", "No"}, QSR::kAnswerYes},
        {4,
         QSR::kRetryCancel,
         "cancel",
         "Quillstone",
         "question",
         {"Retry", "Cancel"},
         QSR::kAnswerCancel},
        {2,
         QSR::kAbortRetryIgnore,
         "ignore",
         "Warning",
         "warning",
         {"Abort", "Retry", "Ignore"},
         QSR::kAnswerIgnore},
        {3,
         QSR::kOkCancel,
         "close",
         "Quillstone",
         "question",
         {"OK", "Cancel"},
         QSR::kAnswerCancel},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.answer);
        responder.Answer(c.answer);
        // The table holds plain numbers, so the raw 7 of the second row can be passed as well; it
        // has to display OK and Cancel.
        EXPECT_EQ(listener.Ask(c.severity, static_cast<TAskButtons>(c.buttons), u"Go on?"),
                  c.expected);
        EXPECT_EQ(Last().title, c.caption);
        EXPECT_EQ(Last().icon, c.icon);
        EXPECT_EQ(Last().buttons, c.shown);
    }
    const std::size_t shown = responder.Seen().size();
    // Cancel comes back although a Yes/No box has no such button, so callers must expect it for
    // any button set.
    EXPECT_EQ(listener.Ask(5, QSR::kYesNo, u"nobody"), QSR::kAnswerCancel);
    EXPECT_EQ(responder.Seen().size(), shown);
}

TEST_F(MessageBoxesTest, TheFamilyByIdAndWithoutText) {
    // No answer is set for these two calls, as neither an id of 0 nor a default-constructed view
    // may open a box.
    EXPECT_EQ(ShowErrorMessageById(0), 0);
    EXPECT_EQ(ShowWarningMessage(std::u16string_view()), 0);
    EXPECT_TRUE(responder.Seen().empty());

    responder.Answer("ignore");
    EXPECT_EQ(AskRetryWordLaunch(), Common::kIdIgnore);
    EXPECT_EQ(Last().title, "Warning");
    EXPECT_EQ(Last().icon, "warning");

    // The caller's icon bits are replaced by the question icon.
    responder.Answer("no");
    EXPECT_EQ(AskQuestion(Common::kMbYesNo | Common::kMbIconError, u"Replace the file?"),
              Common::kIdNo);
    EXPECT_EQ(Last().icon, "question");
    EXPECT_EQ(Last().title, "Quillstone");

    responder.Answer("ok");
    // A null owner means the main window, and no test here sets one, so the box must also work
    // with no owner at all.
    EXPECT_EQ(ShowWarningMessageByIdOwned(nullptr, 215), Common::kIdOk);
    EXPECT_TRUE(Last().texts.contains("Cannot install font"));
}

TEST_F(MessageBoxesTest, ReportsReachTheBoxesThroughTheListener) {
    Common::SetMessageListener(&listener);
    responder.Answer("ok");
    Common::ReportText(u"Converted Document Could Not be Saved", 2);
    // An assertion that stops the test, because Last() below must not run on an empty record.
    ASSERT_EQ(responder.Seen().size(), 1u);
    EXPECT_EQ(Last().title, "Warning");
    // A long text without line breaks is wrapped at every sixth blank.
    responder.Answer("ok");
    // Twelve words have eleven blanks: the sixth, after "six", becomes the line break, and a
    // twelfth is never reached, so exactly one break is expected.
    Common::ReportText(u"one two three four five six seven eight nine ten eleven twelve", 3);
    EXPECT_TRUE(Last().texts.contains("one two three four five six\nseven eight nine ten eleven "
                                      "twelve"));
}

} // namespace
} // namespace Vantrel::QST
