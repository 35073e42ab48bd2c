/*
 * Turns style bits into wrapped text, an icon, button captions and a default button, and maps a
 * clicked caption back to its dialog result. On the listener's side, a severity picks caption and
 * icon, a question adds its buttons, and the dialog result becomes the answer. Captions link the
 * two halves: each one a style can show needs a row in the result table.
 */
#include "common/MessageBoxModel.h"

#include <algorithm>

namespace Vantrel::Common {

namespace {

// A longer text would make the box too wide to read; 39 is where the box starts wrapping.
constexpr std::size_t kLongestUnwrappedText = 39;
// Counts blanks, not characters, so the length of a wrapped line depends on its words.
constexpr int kBlanksPerLine = 6;

struct CaptionResult {
    std::u16string_view caption;
    int result;
};

constexpr CaptionResult kCaptionResults[] = {
    {u"OK", kIdOk},
    {u"Cancel", kIdCancel},
    {u"Abort", kIdAbort},
    {u"Retry", kIdRetry},
    {u"Ignore", kIdIgnore},
    {u"Yes", kIdYes},
    {u"No", kIdNo},
    {u"Help", kIdHelp},
    {u"Try Again", kIdTryAgain},
    {u"Continue", kIdContinue},
};

using Captions = std::array<std::u16string_view, 3>;

// Two-button sets leave the left place empty and a single button sits on the right, so the shown
// buttons are packed to the right.
Captions CaptionsForStyle(std::uint32_t style) {
    switch (style & kMbButtonMask) {
    case kMbOkCancel:
        return {u"", u"OK", u"Cancel"};
    case kMbAbortRetryIgnore:
        return {u"Abort", u"Retry", u"Ignore"};
    case kMbYesNoCancel:
        return {u"Yes", u"No", u"Cancel"};
    case kMbYesNo:
        return {u"", u"Yes", u"No"};
    case kMbRetryCancel:
        return {u"", u"Retry", u"Cancel"};
    case kMbCancelTryContinue:
        return {u"Cancel", u"Try Again", u"Continue"};
    default:
        // Reached for kMbOk and for button values without a case, such as 7. Only here does the
        // help bit matter, and it replaces OK instead of adding a button.
        return {u"", u"", (style & kMbHelp) != 0 ? u"Help" : u"OK"};
    }
}

// The n-th shown button (0-based) of the places; the first shown one when there are fewer.
int ShownButtonIndex(const Captions& captions, int n) {
    int first = -1;
    int seen = 0;
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
        if (captions[i].empty()) {
            continue;
        }
        if (first < 0) {
            first = i;
        }
        // Hidden places are skipped before this count. With "", OK, Cancel and n = 1, OK is passed
        // as number 0 and index 2 is returned; n = 2 matches nothing and falls back to index 1.
        if (seen++ == n) {
            return i;
        }
    }
    return first;
}

} // namespace

std::u16string WrapLongText(std::u16string_view text) {
    std::u16string out(text);
    if (out.size() <= kLongestUnwrappedText || out.find_first_of(u"\r\n") != std::u16string::npos) {
        return out;
    }
    int blanks = 0;
    for (char16_t& c : out) {
        // The count runs on over the whole text, so blanks 6, 12, 18 and so on become breaks. Each
        // is replaced in place, which keeps the length; a long text with fewer than six blanks
        // stays on one line.
        if (c == u' ' && ++blanks % kBlanksPerLine == 0) {
            c = u'\n';
        }
    }
    return out;
}

MessageBoxIcon IconForStyle(std::uint32_t style) noexcept {
    switch (style & kMbIconMask) {
    case kMbIconInformation:
        return MessageBoxIcon::Information;
    case kMbIconQuestion:
        return MessageBoxIcon::Question;
    case kMbIconError:
        return MessageBoxIcon::Error;
    case kMbIconWarning:
        return MessageBoxIcon::Warning;
    default:
        return MessageBoxIcon::None;
    }
}

MessageBoxButtons ButtonsForStyle(std::uint32_t style) noexcept {
    MessageBoxButtons buttons;
    buttons.captions = CaptionsForStyle(style);
    // Moves the default-button bits down to a 0-based count: 0x0200 gives 2, the third shown
    // button.
    const int wanted = static_cast<int>((style & kMbDefaultButtonMask) >> 8);
    buttons.defaultIndex = ShownButtonIndex(buttons.captions, wanted);
    return buttons;
}

int ResultForCaption(std::u16string_view caption) noexcept {
    // Compares the whole caption, case included; a hidden button's empty caption matches no row
    // and gives 0.
    const auto* found = std::find_if(std::begin(kCaptionResults), std::end(kCaptionResults),
                                     [&](const CaptionResult& c) { return c.caption == caption; });
    return found == std::end(kCaptionResults) ? 0 : found->result;
}

std::optional<ListenerBox> ListenerBoxForMessage(QSR::TMessageSeverity severity) {
    switch (severity) {
    case 0:
    case 1:
        return ListenerBox{kErrorCaption, kMbIconError | kMbOk};
    case 2:
        return ListenerBox{kWarningCaption, kMbIconWarning | kMbOk};
    case 3:
    case 4:
        return ListenerBox{kProductCaption, kMbIconInformation | kMbOk};
    default:
        return std::nullopt;
    }
}

std::optional<ListenerBox> ListenerBoxForQuestion(QSR::TMessageSeverity severity,
                                                  QSR::TAskButtons buttons) {
    std::optional<ListenerBox> box = ListenerBoxForMessage(severity);
    if (!box) {
        return box;
    }
    std::uint32_t icon = box->style & kMbIconMask;
    // Only 3 and 4 get this far, as higher severities have returned without a box. Errors and
    // warnings keep their own icon.
    if (severity >= 3) {
        icon = kMbIconQuestion;
    }
    // Rebuilds the style from the icon and the asked buttons: severity 3 with kYesNo gives 0x20 |
    // 0x04 = 0x24. The default-button bits stay 0, so the first shown button is the default.
    box->style = icon | ButtonStyleForAsk(buttons);
    return box;
}

QSR::TAskAnswer AnswerForDialogResult(int dialogResult) noexcept {
    switch (dialogResult) {
    case kIdOk:
        return QSR::kAnswerOk;
    case kIdYes:
        return QSR::kAnswerYes;
    case kIdNo:
        return QSR::kAnswerNo;
    case kIdAbort:
        return QSR::kAnswerAbort;
    case kIdRetry:
        return QSR::kAnswerRetry;
    case kIdIgnore:
        return QSR::kAnswerIgnore;
    // Takes in kIdCancel, 0 and the Help, Try Again and Continue results, which have no answer of
    // their own.
    default:
        return QSR::kAnswerCancel;
    }
}

std::uint32_t ButtonStyleForAsk(QSR::TAskButtons buttons) noexcept {
    switch (buttons) {
    case QSR::kAbortRetryIgnore:
        return kMbAbortRetryIgnore;
    case QSR::kRetryCancel:
        return kMbRetryCancel;
    case QSR::kYesNo:
        return kMbYesNo;
    case QSR::kYesNoCancel:
        return kMbYesNoCancel;
    default:
        return kMbOkCancel;
    }
}

} // namespace Vantrel::Common
