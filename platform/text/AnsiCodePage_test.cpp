/*
 * Checks the conversions from tables of named cases and then with every byte value. Pure ASCII
 * cases take the shortcut past iconv; the others go through the converter and its fallbacks.
 */
#include "platform/text/AnsiCodePage.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::Platform {
namespace {

// The texts are views and not C strings, so a case can hold a NUL by giving its length: "a\0b"
// with 3 keeps all three characters.
struct AnsiCase {
    const char* name;
    std::string_view ansi;
    std::u16string_view utf16;
};

// Pairs that must convert both ways.
constexpr AnsiCase kRoundTrips[] = {
    {"Ascii", "Plain text 123", u"Plain text 123"},
    {"EuroAndQuotes", "\x80\x93\x94", u"\u20AC\u201C\u201D"},
    {"LatinOne", "\xE9\xFF", u"\u00E9\u00FF"},
    {"UndefinedBytesPassThrough", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
    {"EmbeddedNul", std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
};

TEST(AnsiCodePageTest, ConvertsBothWays) {
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnsiToUtf16(c.ansi), c.utf16);
        EXPECT_EQ(Utf16ToAnsi(c.utf16), c.ansi);
    }
}

// Checked in one direction, because '?' does not lead back to the original. In LoneHigh the x
// after the lone surrogate must survive: the fallback may consume just one unit there, but two for
// a real pair.
constexpr AnsiCase kUnmappable[] = {
    {"Cjk", "a?b", u"a\u4E2Db"},    {"PairIsOneCharacter", "?", u"\U0001F600"},
    {"LoneHigh", "?x", u"\xD800x"}, {"LoneHighAtEnd", "x?", u"x\xD800"},
    {"LoneLow", "?", u"\xDC00"},
};

TEST(AnsiCodePageTest, UnmappableBecomesQuestionMark) {
    for (const auto& c : kUnmappable) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16ToAnsi(c.utf16), c.ansi);
    }
}

TEST(AnsiCodePageTest, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    // Longer than the converter's output chunk, so the chunking is exercised too.
    std::string many;
    // 20 times 256 gives 5120 bytes against a chunk of 1024, so both directions need several
    // rounds.
    for (int i = 0; i < 20; ++i) {
        many += all;
    }
    const std::u16string wide = AnsiToUtf16(many);
    // Each byte must become exactly one UTF-16 unit, the five undefined ones included.
    EXPECT_EQ(wide.size(), many.size());
    EXPECT_TRUE(Utf16ToAnsi(wide) == many);
}

} // namespace
} // namespace Vantrel::Platform
