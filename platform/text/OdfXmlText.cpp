/*
 * Makes text fit for XML in two passes: units XML cannot hold are removed first, then the UTF-8
 * form is escaped byte by byte.
 */
#include "platform/text/OdfXmlText.h"

#include "platform/text/Utf.h"

namespace Vantrel::Platform {

namespace {

bool AllowedInXml(char16_t unit) {
    if (unit < 0x20) {
        return unit == u'\t' || unit == u'\n' || unit == u'\r';
    }
    return unit != 0xFFFE && unit != 0xFFFF;
}

} // namespace

std::string OdfXmlText(std::u16string_view text) {
    std::u16string allowed;
    allowed.reserve(text.size());
    for (const char16_t unit : text) {
        if (AllowedInXml(unit)) {
            allowed += unit;
        }
    }
    std::string out;
    // Comparing single bytes is enough, because every byte of a multi-byte UTF-8 sequence is 0x80
    // or above and cannot equal a markup character.
    for (const char c : Utf16ToUtf8(allowed)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace Vantrel::Platform
