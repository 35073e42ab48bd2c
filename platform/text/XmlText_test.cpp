/*
 * Tests the XML escaping under three settings that between them use each apostrophe and line
 * control choice. A table covers the UTF-16 path, and separate tests cover UTF-8 input and the
 * result of appending a single code point.
 */
#include "platform/text/XmlText.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform {
namespace {

// The defaults: apostrophes and line controls stay as they are.
constexpr S_XmlEscaping kElementText{};
constexpr S_XmlEscaping kManifestAttribute{XmlApostrophe::Literal,
                                           XmlLineControls::CharacterReference};
constexpr S_XmlEscaping kTextAttribute{XmlApostrophe::Entity, XmlLineControls::Dropped};

// The text is a view with its own length, which lets the Nul case hold a zero in the middle.
struct EscapeCase {
    const char* name;
    std::u16string_view text;
    S_XmlEscaping escaping;
    std::string_view expected;
};

constexpr EscapeCase kEscapeCases[] = {
    {"Markup", u"a&<>\"'b", kElementText, "a&amp;&lt;&gt;&quot;'b"},
    {"ApostropheEntity", u"'&'", kTextAttribute, "&apos;&amp;&apos;"},
    {"LineControlsLiteral", u"a\tb\nc\rd", kElementText, "a\tb\nc\rd"},
    {"LineControlsReferenced", u"a\tb\nc\rd", kManifestAttribute, "a&#9;b&#10;c&#13;d"},
    {"LineControlsDropped", u"a\tb\nc\rd", kTextAttribute, "abcd"},
    {"OtherControlsDropped", u"a\u0001\u001F\u007Fb", kManifestAttribute,
     "a\x7F"
     "b"},
    {"NoncharactersDropped", u"a\uFFFE\uFFFFb", kElementText, "ab"},
    {"Nul", std::u16string_view(u"a\0b", 3), kElementText, "ab"},
    {"Pair", u"\U0001F600", kElementText, "\xF0\x9F\x98\x80"},
    {"LoneLow", u"\xDC00x", kElementText, "\xEF\xBF\xBDx"},
    {"LoneHighAtEnd", u"x\xD800", kElementText, "x\xEF\xBF\xBD"},
    // A dropped control between two halves does not join them into a pair.
    {"HalvesAroundControl", u"\xD83D\u0001\xDE00", kElementText, "\xEF\xBF\xBD\xEF\xBF\xBD"},
};

TEST(XmlTextTest, EscapesAsEachDocumentAsks) {
    for (const EscapeCase& c : kEscapeCases) {
        SCOPED_TRACE(c.name);
        // Starts with a markup character to show that the function appends, and that it leaves
        // what is already there unescaped.
        std::string out = "<";
        AppendXmlText(out, c.text, c.escaping);
        EXPECT_EQ(out, std::string("<").append(c.expected));
    }
    // The quote becomes an entity while the apostrophe and TAB stay.
    EXPECT_EQ(OdfXmlText(u"\"x'\t"), "&quot;x'\t");
}

TEST(XmlTextTest, Utf8TextIsDecodedFirst) {
    std::string out;
    // FF cannot start a UTF-8 sequence, so it alone becomes U+FFFD; the valid two-byte character
    // before it passes through unchanged.
    AppendXmlText(out, std::string_view("a\xC3\xA9&\xFF\t"), kManifestAttribute);
    EXPECT_EQ(out, "a\xC3\xA9&amp;\xEF\xBF\xBD&#9;");
}

TEST(XmlTextTest, ACodePointXmlCannotHoldAppendsNothing) {
    std::string out;
    EXPECT_FALSE(AppendXmlCodePoint(out, 0x0B));
    // XML can hold a line feed, but this setting drops it, and that too counts as nothing
    // appended.
    EXPECT_FALSE(AppendXmlCodePoint(out, U'\n', kTextAttribute));
    EXPECT_TRUE(AppendXmlCodePoint(out, 0x10FFFF));
    // Holds the last code point only, which proves that the two refused ones left no trace.
    EXPECT_EQ(out, "\xF4\x8F\xBF\xBF");
}

} // namespace
} // namespace Vantrel::Platform
