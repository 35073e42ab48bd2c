/*
 * Writes text into XML as escaped UTF-8. The text functions read code points from UTF-16 and pass
 * each to AppendXmlCodePoint, which picks an entity, a character reference, the plain character or
 * nothing. UTF-8 input is decoded to UTF-16 first and takes the same path. XmlCleanUtf8 shares the
 * character test but leaves markup as it is.
 */
#include "platform/text/XmlText.h"

#include "platform/text/Utf.h"

namespace Vantrel::Platform {

namespace {

// TAB, LF and CR in the form `lineControls` asks for; false when it drops them.
bool AppendLineControl(std::string& out, char32_t codePoint, XmlLineControls lineControls) {
    switch (lineControls) {
    case XmlLineControls::Literal:
        out += static_cast<char>(codePoint);
        return true;
    case XmlLineControls::CharacterReference:
        out += codePoint == U'\t' ? "&#9;" : codePoint == U'\n' ? "&#10;" : "&#13;";
        return true;
    case XmlLineControls::Dropped:
        break;
    }
    return false;
}

} // namespace

// The result says whether anything was appended. Line controls are settled in the switch, so with
// Dropped a TAB gives false although IsXmlCharacter accepts it.
bool AppendXmlCodePoint(std::string& out, char32_t codePoint, S_XmlEscaping escaping) {
    switch (codePoint) {
    case U'&':
        out += "&amp;";
        return true;
    case U'<':
        out += "&lt;";
        return true;
    case U'>':
        out += "&gt;";
        return true;
    case U'"':
        out += "&quot;";
        return true;
    case U'\'':
        out += escaping.apostrophe == XmlApostrophe::Entity ? "&apos;" : "'";
        return true;
    case U'\t':
    case U'\n':
    case U'\r':
        return AppendLineControl(out, codePoint, escaping.lineControls);
    default:
        break;
    }
    if (!IsXmlCharacter(codePoint)) {
        return false;
    }
    AppendUtf8(out, codePoint);
    return true;
}

bool IsXmlCharacter(char32_t codePoint) {
    const bool lineControl = codePoint == U'\t' || codePoint == U'\n' || codePoint == U'\r';
    return (codePoint >= 0x20 || lineControl) && codePoint != 0xFFFE && codePoint != 0xFFFF;
}

std::string XmlCleanUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Halves are paired on the original text, before anything is dropped, so removing a
        // control cannot join two lone surrogates into a pair.
        const char32_t codePoint = ReadCodePoint(text, pos);
        if (IsXmlCharacter(codePoint)) {
            AppendUtf8(out, codePoint);
        }
    }
    return out;
}

void AppendXmlText(std::string& out, std::u16string_view text, S_XmlEscaping escaping) {
    out.reserve(out.size() + text.size());
    std::size_t pos = 0;
    // The result is ignored on purpose: a character that cannot be written is simply left out and
    // the text goes on.
    while (pos < text.size()) {
        (void)AppendXmlCodePoint(out, ReadCodePoint(text, pos), escaping);
    }
}

void AppendXmlText(std::string& out, std::string_view utf8, S_XmlEscaping escaping) {
    // Decoding first turns ill-formed bytes into U+FFFD, so they cannot reach the output.
    AppendXmlText(out, Utf8ToUtf16Replacing(utf8), escaping);
}

std::string OdfXmlText(std::u16string_view text) {
    std::string out;
    // Relies on the default S_XmlEscaping; changing those defaults changes this output too.
    AppendXmlText(out, text);
    return out;
}

} // namespace Vantrel::Platform
