/*
 * Turns the arguments after the verb into a message number and up to two UTF-16 inserts, gets the
 * text from the message functions and writes it to standard output as UTF-8.
 */
#include "common/MessageCatalogue.h"
#include "common/MessageReporting.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>

namespace Vantrel::Probe {

namespace {

std::uint32_t ParseMessageNumber(const std::string& text) {
    std::uint32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    // The whole argument must be digits that fit 32 bits: "5a" stops before the end, "-1" fails
    // because an unsigned parse takes no sign, and 4294967296 is one past the maximum.
    if (text.empty() || error != std::errc{} || ptr != end) {
        throw UsageError("message number must be a decimal number, got '" + text + "'");
    }
    return number;
}

} // namespace

// qst-probe msg N [INSERT [INSERT]]: the text message N shows with those inserts, in UTF-8.
int RunMsgVerb(std::span<const std::string> args) {
    if (args.empty() || args.size() > 3) {
        throw UsageError("expected a message number and at most two inserts");
    }
    const std::uint32_t number = ParseMessageNumber(args[0]);
    std::u16string text;
    // The number of arguments picks the call, so an insert that is given but empty still goes
    // through ComposeMessage.
    if (args.size() == 1) {
        text = Common::GetMessageText(number);
    } else if (args.size() == 2) {
        text = Common::ComposeMessage(number, Platform::Utf8ToUtf16Replacing(args[1]));
    } else {
        text = Common::ComposeMessage(number, Platform::Utf8ToUtf16Replacing(args[1]),
                                      Platform::Utf8ToUtf16Replacing(args[2]));
    }
    std::cout << Platform::Utf16ToUtf8(text) << '\n';
    return kExitOk;
}

} // namespace Vantrel::Probe
