/*
 * Turns an error record into text and shows it through the installed message listener. The text is
 * built from the optional context, the error code and the two extra numbers, with a system error
 * looked up first in a local table and then in the C library. The second ShowErrorBox converts its
 * record and passes it to the first, so both share one path.
 */
#include "common/ErrorBox.h"

#include "common/MessageBoxModel.h"
#include "common/MessageReporting.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <system_error>

namespace Vantrel::Common {

namespace {

struct SystemText {
    std::uint32_t code;
    std::u16string_view text;
};

// The codes our platform layers hand back, in their Win32 numbering. Sorted by code.
constexpr SystemText kSystemTexts[] = {
    {0, u"The operation succeeded."},
    {1, u"The function is not supported."},
    {2, u"The file or key does not exist."},
    {3, u"The path does not exist."},
    {5, u"Access was refused."},
    {6, u"The key or handle is not open."},
    {8, u"There is not enough memory."},
    {13, u"The stored data has the wrong type or form."},
    {32, u"The file is in use by another process."},
    {87, u"A parameter has a wrong value."},
    {112, u"There is not enough space on the disk."},
    {183, u"The file or key already exists."},
    {234, u"More data is available than was asked for."},
    {259, u"There are no more items."},
    {1460, u"The operation timed out."},
};

std::u16string FormatHex8(std::uint32_t value) {
    constexpr std::u16string_view kDigits = u"0123456789abcdef";
    std::u16string out = u"0x";
    // Goes from the highest four bits to the lowest, so there are eight digits with leading zeros:
    // 0x10203 gives "0x00010203".
    for (int shift = 28; shift >= 0; shift -= 4) {
        out.push_back(kDigits[(value >> shift) & 0xF]);
    }
    return out;
}

std::optional<std::u16string> CLibraryErrorText(std::uint32_t code) {
    // A code above the int range turns negative in the cast; 0xDEADBEEF, for example, becomes
    // -559038737.
    const std::string text = std::generic_category().message(static_cast<int>(code));
    // glibc answers every number; its "Unknown error N" means it has no text.
    if (text.empty() || text.starts_with("Unknown error")) {
        return std::nullopt;
    }
    return Platform::Utf8ToUtf16Replacing(text);
}

void ShowComposed(NativeWindow owner, std::u16string_view text) {
    QSR::IMessageListener* listener = GetMessageListener();
    if (listener == nullptr) {
        return;
    }
    // The listener may implement the box interface as well. Then it gets the owner, caption and
    // style; otherwise only the text goes out, as severity 0.
    if (auto* host = dynamic_cast<IMessageBoxHost*>(listener)) {
        static_cast<void>(
            host->ShowMessageBox(owner, kErrorBoxCaption, text, kMbIconError | kMbOk));
        return;
    }
    listener->ShowMessage(0, text);
}

} // namespace

std::optional<std::u16string> GetSystemErrorText(std::uint32_t code) {
    // The search finds the first entry not below the code, so it relies on the table's order. Code
    // 4 lands on the entry for 5, and the comparison below rejects it. The table must come before
    // the C library, whose numbers mean other things: 13 is wrong data here but EACCES there.
    const auto* found = std::lower_bound(
        std::begin(kSystemTexts), std::end(kSystemTexts), code,
        [](const SystemText& entry, std::uint32_t wanted) { return entry.code < wanted; });
    if (found != std::end(kSystemTexts) && found->code == code) {
        return std::u16string(found->text);
    }
    return CLibraryErrorText(code);
}

std::u16string ComposeErrorBoxText(std::optional<std::u16string_view> context,
                                   const TRN::CError& error) {
    std::u16string text;
    if (context) {
        text.append(*context).append(u":\n");
    }
    if (error.code != TRN::kNoError && (!context || error.code != TRN::kUnknownError)) {
        text.append(TRN::GetErrorText(error)).append(u"\n");
    }
    if (error.EEC != 0) {
        text.append(u"EEC: ").append(FormatHex8(error.EEC)).append(u"\n");
    }
    if (error.SEC != 0) {
        text.append(u"SEC: ").append(FormatHex8(error.SEC)).append(u": ");
        // Without a text the line simply ends after the number and ": ". Unlike the parts above
        // it, this last part adds no line break.
        if (const auto systemText = GetSystemErrorText(error.SEC)) {
            text.append(*systemText);
        }
    }
    return text;
}

void ShowErrorBox(NativeWindow owner,
                  std::optional<std::u16string_view> context,
                  const TRN::CError& error) noexcept {
    // Composing the text happens inside the try as well, so running out of memory there is also
    // swallowed.
    try {
        ShowComposed(owner, ComposeErrorBoxText(context, error));
    } catch (...) {
        // The box is the last resort of a failure already being reported; a failing box must
        // not turn it into a crash.
        return;
    }
}

void ShowErrorBox(NativeWindow owner,
                  std::optional<std::u16string_view> context,
                  const KRD::CError& error) noexcept {
    ShowErrorBox(owner, context, KRD::ToTrnError(error));
}

} // namespace Vantrel::Common
