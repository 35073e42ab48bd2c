/*
 * Pins the exact output of the text helpers, including the lax results that a strict converter
 * would not give. The decoder is driven by a table of named cases, and the other helpers are
 * checked with direct calls at the edges of their ranges.
 */
#include "common/TextHelpers.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::Common {
namespace {

TEST(TextHelpersTest, EscapeXmlText) {
    EXPECT_EQ(EscapeXmlText(u"\"\""), u"&quot;&quot;");
    EXPECT_EQ(EscapeXmlText(u"a<b & 'c'>"), u"a&lt;b &amp; 'c'&gt;");
    EXPECT_EQ(EscapeXmlText(u""), u"");
}

struct DecodeCase {
    const char* name;
    std::string_view bytes;
    std::u16string_view expected;
};

// The cut cases end in the middle of a sequence and expect one question mark for the whole
// remainder. The last case gives its length explicitly, since a view made from a plain literal
// would stop at the zero.
constexpr DecodeCase kDecodeCases[] = {
    {"Ascii", "abc", u"abc"},
    {"TwoBytes", "\xC3\xA9", u"\u00E9"},
    {"Euro", "\xE2\x82\xAC", u"\u20AC"},
    {"FourBytesSkippedAsOne", "\xF0\x9F\x98\x80!", u"?!"},
    {"FiveBytes", "\xF8\x88\x80\x80\x80z", u"?z"},
    {"SixBytes", "\xFE\x80\x80\x80\x80\x80z", u"?z"},
    {"StrayContinuationTakesTwo", "\x80\x41", u"\u0001"},
    {"CutTwoByteAtEnd", "a\xC3", u"a?"},
    {"CutThreeByteAtEnd", "a\xE2\x82", u"a?"},
    {"CutFourByteAtEnd", "a\xF0\x9F", u"a?"},
    {"EmbeddedNul", std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
};

TEST(TextHelpersTest, Utf8ToUtf16Lax) {
    for (const auto& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        // A copy of exactly the input bytes, so the sanitizer sees any read past the end.
        const std::vector<std::uint8_t> exact(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(Utf8ToUtf16Lax(std::span<const std::uint8_t>(exact)), c.expected);
    }
}

TEST(TextHelpersTest, Utf16ToUtf8WithIndex) {
    const std::int32_t index[] = {7, 8, 9};
    const SUtf8WithIndex result = Utf16ToUtf8WithIndex(u"a\u00E9\u20AC", index);
    EXPECT_EQ(result.bytes, "a\xC3\xA9\xE2\x82\xAC");
    // The units take one, two and three bytes, so their entries appear once, twice and three
    // times.
    EXPECT_EQ(result.index, (std::vector<std::int32_t>{7, 8, 8, 9, 9, 9}));

    // Surrogate halves are encoded one by one.
    EXPECT_EQ(Utf16ToUtf8WithIndex(u"\U0001F600").bytes, "\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_TRUE(Utf16ToUtf8WithIndex(u"abc").index.empty());
    // Four units against three entries must be refused.
    EXPECT_THROW(static_cast<void>(Utf16ToUtf8WithIndex(u"abcd", index)), std::invalid_argument);
}

TEST(TextHelpersTest, HexDigitValue) {
    // The characters just outside the digit and letter ranges must fail. 0x141 has the low byte
    // 0x41, "A", and gives 10; 0x100 has the low byte 0.
    const std::pair<std::uint32_t, std::int32_t> cases[] = {
        {'0', 0},  {'9', 9},  {'A', 10}, {'F', 15}, {'f', 15},   {'g', -1},  {'/', -1},
        {':', -1}, {'@', -1}, {'G', -1}, {'`', -1}, {0x141, 10}, {0x100, -1}};
    for (const auto& [c, value] : cases) {
        EXPECT_EQ(HexDigitValue(c), value) << c;
    }
}

TEST(TextHelpersTest, NumbersAndRanges) {
    EXPECT_EQ(FormatInt(0), u"0");
    // The lowest value is written as a difference because 2147483648 does not fit an int literal.
    EXPECT_EQ(FormatInt(-2147483647 - 1), u"-2147483648");
    EXPECT_EQ(FormatInt(2147483647), u"2147483647");
    EXPECT_TRUE(IsBetween(5, 10, 1));
    EXPECT_TRUE(IsBetween(1, 10, 1));
    EXPECT_FALSE(IsBetween(0.5, 1, 10));
}

TEST(TextHelpersTest, TextEqualsAt) {
    // The explicit length of 10 keeps the zero at offset 6 and the text after it. "xyz" at offset
    // 7 then ends at the buffer's end with no terminator.
    const std::string_view raw("ab\\par\0xyz", 10);
    const std::vector<std::uint8_t> buffer(raw.begin(), raw.end());
    EXPECT_TRUE(TextEqualsAt(buffer, 2, "\\par"));
    EXPECT_FALSE(TextEqualsAt(buffer, 2, "\\pa"));
    EXPECT_FALSE(TextEqualsAt(buffer, 2, "\\par\\"));
    EXPECT_TRUE(TextEqualsAt(buffer, 7, "xyz"));
    // An offset equal to the size is still valid and reads as empty text; 11 is past the end.
    EXPECT_TRUE(TextEqualsAt(buffer, 10, ""));
    EXPECT_FALSE(TextEqualsAt(buffer, 11, ""));
}

TEST(TextHelpersTest, AnsiToWideAlloc) {
    EXPECT_EQ(AnsiToWideAlloc(""), u"");
    // Byte 80 must become the euro sign, which tells Windows-1252 from Latin-1.
    EXPECT_EQ(AnsiToWideAlloc("Caf\xE9 \x80"), u"Caf\u00E9 \u20AC");
}

} // namespace
} // namespace Vantrel::Common
