/*
 * Pins the message box rules without opening a window: wrapping, icons, button places, caption
 * results, listener boxes and answers. Tables of cases drive the button, caption and answer tests,
 * so a new style or result is covered by adding a row.
 */
#include "common/MessageBoxModel.h"

#include <gtest/gtest.h>

namespace Vantrel::Common {
namespace {

TEST(MessageBoxModelTest, WrapsEverySixthBlankOfLongTexts) {
    // Ten words, nine blanks, 60 characters: the sixth blank becomes a line break.
    const std::u16string_view sixty =
        u"alpha bravo charlie delta echo foxtrot golf hotel india juli";
    ASSERT_EQ(sixty.size(), 60u);
    EXPECT_EQ(WrapLongText(sixty),
              u"alpha bravo charlie delta echo foxtrot\ngolf hotel india juli");

    // 55 characters with blanks after each letter from a to l: the breaks fall at the sixth, after
    // f, and the twelfth, after l, which shows that counting goes on past the first break.
    const std::u16string twelveBlanks = u"a b c d e f g h i j k l m" + std::u16string(30, u'x');
    EXPECT_EQ(WrapLongText(twelveBlanks),
              u"a b c d e f\ng h i j k l\nm" + std::u16string(30, u'x'));

    // Exactly at the limit: 39 characters with 19 blanks, which would be wrapped if the text were
    // one character longer.
    const std::u16string_view shortText = u"a b c d e f g h i j k l m n o p q r s t";
    ASSERT_EQ(shortText.size(), 39u);
    EXPECT_EQ(WrapLongText(shortText), shortText);
    // Over the limit and with seven blanks, so only the line break already in it keeps it
    // unchanged.
    const std::u16string_view broken = u"alpha bravo charlie delta echo\nfoxtrot golf hotel india";
    EXPECT_EQ(WrapLongText(broken), broken);
}

TEST(MessageBoxModelTest, IconsByNibble) {
    // The button bits in the low nibble must not disturb the icon: 0x14 masked with 0xF0 is 0x10.
    EXPECT_EQ(IconForStyle(kMbIconError | kMbYesNo), MessageBoxIcon::Error);
    EXPECT_EQ(IconForStyle(kMbIconQuestion), MessageBoxIcon::Question);
    EXPECT_EQ(IconForStyle(kMbIconWarning), MessageBoxIcon::Warning);
    EXPECT_EQ(IconForStyle(kMbIconInformation), MessageBoxIcon::Information);
    // Lies within the icon mask but equals none of the icon constants, so no icon is shown.
    EXPECT_EQ(IconForStyle(0x50), MessageBoxIcon::None);
    EXPECT_EQ(IconForStyle(0), MessageBoxIcon::None);
}

// One style with the captions expected in the left, middle and right places. The default index
// counts places, hidden ones included, so OK in an OK/Cancel box is 1.
struct ButtonCase {
    std::uint32_t style;
    std::array<std::u16string_view, 3> captions;
    int defaultIndex;
};

// The edge rows are 0x7, a button value without a set of its own, which shows OK alone, and
// kMbRetryCancel with the third button as default: only two buttons are shown, so the default
// falls back to Retry at index 1.
constexpr ButtonCase kButtonCases[] = {
    {kMbOk, {u"", u"", u"OK"}, 2},
    {kMbOk | kMbHelp, {u"", u"", u"Help"}, 2},
    {0x7, {u"", u"", u"OK"}, 2},
    {kMbOkCancel, {u"", u"OK", u"Cancel"}, 1},
    {kMbOkCancel | kMbDefaultButton2, {u"", u"OK", u"Cancel"}, 2},
    {kMbAbortRetryIgnore | kMbDefaultButton3, {u"Abort", u"Retry", u"Ignore"}, 2},
    {kMbYesNoCancel | kMbDefaultButton2, {u"Yes", u"No", u"Cancel"}, 1},
    {kMbYesNo, {u"", u"Yes", u"No"}, 1},
    {kMbRetryCancel | kMbDefaultButton3, {u"", u"Retry", u"Cancel"}, 1},
    {kMbCancelTryContinue, {u"Cancel", u"Try Again", u"Continue"}, 0},
};

TEST(MessageBoxModelTest, ButtonsAndDefaultButton) {
    for (const auto& c : kButtonCases) {
        SCOPED_TRACE(c.style);
        const MessageBoxButtons buttons = ButtonsForStyle(c.style);
        EXPECT_EQ(buttons.captions, c.captions);
        EXPECT_EQ(buttons.defaultIndex, c.defaultIndex);
    }
}

TEST(MessageBoxModelTest, EveryShownCaptionHasItsResult) {
    // Goes from style to caption to result, so a spelling that differs between the caption sets
    // and the result table would fail here.
    EXPECT_EQ(ResultForCaption(ButtonsForStyle(kMbYesNo).captions[2]), kIdNo);
    // The results are written as plain numbers to pin the values callers compare against. "Nope"
    // begins with "No" and must still give 0, since only whole captions match.
    const std::pair<std::u16string_view, int> expected[] = {
        {u"OK", 1},         {u"Cancel", 2},    {u"Abort", 3}, {u"Retry", 4},
        {u"Ignore", 5},     {u"Yes", 6},       {u"No", 7},    {u"Help", 9},
        {u"Try Again", 10}, {u"Continue", 11}, {u"Nope", 0},
    };
    for (const auto& [caption, result] : expected) {
        EXPECT_EQ(ResultForCaption(caption), result);
    }
}

TEST(MessageBoxModelTest, ListenerBoxes) {
    EXPECT_EQ(ListenerBoxForMessage(1)->caption, u"Error");
    // kMbOk is 0, so a plain report's style equals its icon bits alone.
    EXPECT_EQ(ListenerBoxForMessage(1)->style, kMbIconError);
    EXPECT_EQ(ListenerBoxForMessage(2)->caption, u"Warning");
    EXPECT_EQ(ListenerBoxForMessage(2)->style, kMbIconWarning);
    EXPECT_EQ(ListenerBoxForMessage(4)->caption, u"Quillstone");
    EXPECT_EQ(ListenerBoxForMessage(4)->style, kMbIconInformation);
    EXPECT_FALSE(ListenerBoxForMessage(5));

    EXPECT_EQ(ListenerBoxForQuestion(0, QSR::kAbortRetryIgnore)->style,
              kMbIconError | kMbAbortRetryIgnore);
    EXPECT_EQ(ListenerBoxForQuestion(2, QSR::kYesNoCancel)->style, kMbIconWarning | kMbYesNoCancel);
    EXPECT_EQ(ListenerBoxForQuestion(3, QSR::kYesNo)->style, kMbIconQuestion | kMbYesNo);
    EXPECT_EQ(ListenerBoxForQuestion(4, QSR::kRetryCancel)->style,
              kMbIconQuestion | kMbRetryCancel);
    // 9 is not among the button kinds and must fall back to OK/Cancel, while the question icon
    // still follows from the severity.
    EXPECT_EQ(ListenerBoxForQuestion(3, static_cast<QSR::TAskButtons>(9))->style,
              kMbIconQuestion | kMbOkCancel);
    // A severity above 4 gives no box, whatever buttons are asked for.
    EXPECT_FALSE(ListenerBoxForQuestion(7, QSR::kYesNo));
}

TEST(MessageBoxModelTest, DialogResultsBecomeAnswers) {
    // The last rows hold results without an answer of their own: Continue, and 0 for no button,
    // both count as Cancel.
    const std::pair<int, QSR::TAskAnswer> expected[] = {
        {kIdOk, QSR::kAnswerOk},         {kIdYes, QSR::kAnswerYes},
        {kIdNo, QSR::kAnswerNo},         {kIdAbort, QSR::kAnswerAbort},
        {kIdRetry, QSR::kAnswerRetry},   {kIdIgnore, QSR::kAnswerIgnore},
        {kIdCancel, QSR::kAnswerCancel}, {kIdContinue, QSR::kAnswerCancel},
        {0, QSR::kAnswerCancel},
    };
    for (const auto& [result, answer] : expected) {
        // Prints the dialog result on failure, to tell which row broke.
        EXPECT_EQ(AnswerForDialogResult(result), answer) << result;
    }
}

} // namespace
} // namespace Vantrel::Common
