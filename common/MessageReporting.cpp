#include "common/MessageReporting.h"

#include "common/MessageCatalogue.h"
#include "common/TextHelpers.h"

#include <utility>

namespace Vantrel::Common {

namespace {

QSR::IMessageListener* g_listener = nullptr;

constexpr std::u16string_view kPlaceholder = u"%s";

// Appends as much of the piece as the composition limit leaves room for.
void AppendBounded(std::u16string& out, std::u16string_view piece) {
    if (out.size() >= kMaxComposedLength) {
        return;
    }
    out.append(piece.substr(0, kMaxComposedLength - out.size()));
}

// Fills the first placeholder of the remaining text with the insert. The text is searched
// literally: a message is never used as a format, so "%d" or a stray "%" stays as it is.
// Returns false (and appends nothing) when the remaining text has no placeholder.
bool FillPlaceholder(std::u16string& out, std::u16string_view& rest, std::u16string_view insert) {
    const std::size_t at = rest.find(kPlaceholder);
    if (at == std::u16string_view::npos) {
        return false;
    }
    AppendBounded(out, rest.substr(0, at));
    AppendBounded(out, insert);
    rest.remove_prefix(at + kPlaceholder.size());
    return true;
}

// A cut through a surrogate pair would leave half a character at the end.
std::u16string Finished(std::u16string out) {
    if (out.size() == kMaxComposedLength && out.back() >= 0xD800 && out.back() <= 0xDBFF) {
        out.pop_back();
    }
    return out;
}

// An insert without a placeholder goes on a line of its own after the text.
void AppendOnOwnLine(std::u16string& out, std::u16string_view insert) {
    AppendBounded(out, u"\n");
    AppendBounded(out, insert);
}

} // namespace

void SetMessageListener(QSR::IMessageListener* listener) {
    g_listener = listener;
}

QSR::IMessageListener* GetMessageListener() {
    return g_listener;
}

std::u16string ComposeMessage(std::uint32_t number, std::u16string_view insert) {
    std::u16string_view rest = GetMessageText(number);
    std::u16string out;
    if (FillPlaceholder(out, rest, insert)) {
        AppendBounded(out, rest);
        return Finished(std::move(out));
    }
    AppendBounded(out, rest);
    AppendOnOwnLine(out, insert);
    return Finished(std::move(out));
}

std::u16string
ComposeMessage(std::uint32_t number, std::u16string_view insert1, std::u16string_view insert2) {
    std::u16string_view rest = GetMessageText(number);
    std::u16string out;
    if (!FillPlaceholder(out, rest, insert1)) {
        AppendBounded(out, rest);
        AppendOnOwnLine(out, insert1);
        AppendOnOwnLine(out, insert2);
        return Finished(std::move(out));
    }
    if (FillPlaceholder(out, rest, insert2)) {
        AppendBounded(out, rest);
        return Finished(std::move(out));
    }
    AppendBounded(out, rest);
    AppendOnOwnLine(out, insert2);
    return Finished(std::move(out));
}

// Every operation below is a boundary: whatever the translator, the composition or the
// listener raises is dropped here, so that a failing message box never ends a conversion.
namespace {

template <typename Show> void ShowGuarded(Show&& show) noexcept {
    if (g_listener == nullptr) {
        return;
    }
    try {
        show(*g_listener);
    } catch (...) {
        return;
    }
}

} // namespace

void ReportText(std::u16string_view text, QSR::TMessageSeverity severity) {
    if (text.empty()) {
        return;
    }
    ShowGuarded([&](QSR::IMessageListener& listener) { listener.ShowMessage(severity, text); });
}

void ReportMessage(std::uint32_t number, QSR::TMessageSeverity severity) {
    ShowGuarded([&](QSR::IMessageListener& listener) {
        listener.ShowMessage(severity, GetMessageText(number));
    });
}

void ReportMessageWithText(std::uint32_t number,
                           std::u16string_view insert,
                           QSR::TMessageSeverity severity) {
    ShowGuarded([&](QSR::IMessageListener& listener) {
        listener.ShowMessage(severity, ComposeMessage(number, insert));
    });
}

void ReportMessageWithTwoTexts(std::uint32_t number,
                               QSR::TMessageSeverity severity,
                               std::u16string_view insert1,
                               std::u16string_view insert2) {
    ShowGuarded([&](QSR::IMessageListener& listener) {
        listener.ShowMessage(severity, ComposeMessage(number, insert1, insert2));
    });
}

void ReportMessageWithAnsiText(std::uint32_t number, std::string_view ansiInsert) {
    constexpr QSR::TMessageSeverity kWarning = 2;
    ShowGuarded([&](QSR::IMessageListener& listener) {
        listener.ShowMessage(kWarning, ComposeMessage(number, AnsiToWideAlloc(ansiInsert)));
    });
}

bool CanAskUser() {
    if (g_listener == nullptr) {
        return false;
    }
    try {
        return g_listener->CanAsk();
    } catch (...) {
        return false;
    }
}

QSR::TAskAnswer AskUser(std::uint32_t number,
                        std::u16string_view insert,
                        QSR::TMessageSeverity severity,
                        QSR::TAskButtons buttons) {
    if (g_listener == nullptr) {
        return QSR::kAnswerCancel;
    }
    try {
        const std::u16string text = ComposeMessage(number, insert);
        return g_listener->Ask(severity, buttons, text);
    } catch (...) {
        return QSR::kAnswerCancel;
    }
}

} // namespace Vantrel::Common
