#pragma once

#include <string>
#include <string_view>

namespace Vantrel::Platform {

// Text made safe for XML, as element text or a double-quoted attribute value: UTF-8, with "&",
// "<", ">" and the double quote as entities. C0 controls other than TAB, LF and CR are dropped,
// and so are U+FFFE and U+FFFF, which XML does not allow; a surrogate pair becomes one
// four-byte sequence and a lone surrogate U+FFFD. What differs between the documents that use
// it is chosen by S_XmlEscaping. Pure; any thread; throws only std::bad_alloc.

enum class XmlApostrophe {
    Literal, // kept as it is: the text never stands between apostrophes
    Entity,  // written "&apos;"
};

enum class XmlLineControls {
    Literal,            // TAB, LF and CR kept as they are (element text)
    CharacterReference, // "&#9;", "&#10;", "&#13;": an attribute value keeps them through
                        // the reader's normalisation, which turns literal ones into blanks
    Dropped,            // left out
};

struct S_XmlEscaping {
    XmlApostrophe apostrophe = XmlApostrophe::Literal;
    XmlLineControls lineControls = XmlLineControls::Literal;
};

// Appends the code point escaped; false (nothing appended) when XML cannot hold it.
bool AppendXmlCodePoint(std::string& out, char32_t codePoint, S_XmlEscaping escaping = {});

// Appends UTF-16 text escaped, code point by code point.
void AppendXmlText(std::string& out, std::u16string_view text, S_XmlEscaping escaping = {});

// Appends UTF-8 text escaped; an ill-formed sequence becomes U+FFFD.
void AppendXmlText(std::string& out, std::string_view utf8, S_XmlEscaping escaping = {});

// Whether XML can hold the code point at all (escaped or not): not a C0 control other than
// TAB, LF and CR, not U+FFFE or U+FFFF.
[[nodiscard]] bool IsXmlCharacter(char32_t codePoint);

// UTF-8 of the text with the same cleaning but no escaping, for a library that escapes what it
// writes itself (the spreadsheet writer): the characters XML cannot hold dropped, a lone
// surrogate U+FFFD.
[[nodiscard]] std::string XmlCleanUtf8(std::u16string_view text);

// The text of the OpenDocument packages' XML parts (spreadsheet, presentation, drawing):
// apostrophes and TAB, LF and CR as they are.
[[nodiscard]] std::string OdfXmlText(std::u16string_view text);

} // namespace Vantrel::Platform
