/*
 * Tests both conversions with hand-written cases and then with a sweep over the code points. The
 * tables fix how many U+FFFD each ill-formed input gives, which a round trip of valid text could
 * not show. The sweep compares the encoder with iconv as an independent reference, then decodes
 * the result again.
 */
#include "platform/text/Utf.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <iconv.h>
#include <string>

namespace Vantrel::Platform {
namespace {

// Views carry their length, so the case with an embedded NUL is compared in full.
struct DecodeCase {
    const char* name;
    std::string_view utf8;
    std::u16string_view expected;
};

// Ill-formed cases follow the maximal-subpart rule: one U+FFFD per piece that could not start
// or continue a well-formed sequence.
constexpr DecodeCase kDecodeCases[] = {
    {"Ascii", "abc", u"abc"},
    {"TwoByte", "\xC3\xA9", u"\u00E9"},
    {"ThreeByte", "\xE2\x82\xAC", u"\u20AC"},
    {"FourBytePair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"EmbeddedNul", std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
    {"OverlongTwoByte", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"OverlongThreeByte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    {"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"AboveMaximum", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"LeadF5", "\xF5\x80", u"\uFFFD\uFFFD"},
    {"StrayContinuation", "a\x80z", u"a\uFFFDz"},
    {"TruncatedAtEnd", "a\xE2\x82", u"a\uFFFD"},
    {"TruncatedBeforeAscii",
     "\xF0\x9F\x98"
     "A",
     u"\uFFFDA"},
    {"LoneLeadAtEnd", "\xC3", u"\uFFFD"},
};

// For EncodedSurrogate, ED accepts a second byte up to 9F only, so A0 ends the piece; A0 and 80
// then fail alone, giving three U+FFFD.
TEST(UtfTest, DecodesAndReplacesIllFormedUtf8) {
    for (const auto& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToUtf16Replacing(c.utf8), c.expected);
    }
}

struct EncodeCase {
    const char* name;
    std::u16string_view utf16;
    std::string_view expected;
};

// In ReversedPair the low half comes first and the high half has nothing after it, so each is
// replaced separately.
constexpr EncodeCase kEncodeCases[] = {
    {"Pair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    {"LoneHigh", u"a\xD800z", "a\xEF\xBF\xBDz"},
    {"LoneLow", u"\xDC00", "\xEF\xBF\xBD"},
    {"HighAtEnd", u"x\xDBFF", "x\xEF\xBF\xBD"},
    {"ReversedPair", u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"Empty", u"", ""},
};

TEST(UtfTest, EncodesAndReplacesLoneSurrogates) {
    for (const auto& c : kEncodeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.expected);
    }
}

// Every Unicode scalar value, checked against glibc's converter and round-tripped.
TEST(UtfTest, AllScalarValuesMatchIconvAndRoundTrip) {
    std::u16string all;
    // U+0000 is left to the EmbeddedNul case above.
    for (char32_t cp = 1; cp <= 0x10FFFF; ++cp) {
        // Surrogates are not scalar values; the encoder would replace them and the round trip
        // would differ.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        if (cp < 0x10000) {
            all.push_back(static_cast<char16_t>(cp));
        } else {
            all.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    std::string le;
    // The low byte goes first whatever the host's byte order, to match the "UTF-16LE" named below:
    // U+20AC becomes AC 20.
    for (const char16_t unit : all) {
        le.push_back(static_cast<char>(unit & 0xFF));
        le.push_back(static_cast<char>(unit >> 8));
    }
    iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // Twice the input is enough room: two bytes of UTF-16 become at most three of UTF-8, and a
    // pair's four stay four.
    std::string reference(le.size() * 2, '\0');
    // iconv moves these pointers and lowers the counters as it goes, so they are kept apart from
    // the strings.
    char* in = le.data();
    char* out = reference.data();
    std::size_t inLeft = le.size();
    std::size_t outLeft = reference.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    // Closed before the check, because a failing ASSERT leaves the test at once.
    iconv_close(cd);
    ASSERT_NE(rc, static_cast<std::size_t>(-1)) << errno;
    // Cuts off the part of the buffer iconv did not fill.
    reference.resize(reference.size() - outLeft);

    const std::string utf8 = Utf16ToUtf8(all);
    // Compared as a plain condition, so a failure does not print strings of several megabytes.
    EXPECT_TRUE(utf8 == reference);
    EXPECT_TRUE(Utf8ToUtf16Replacing(utf8) == all);
}

} // namespace
} // namespace Vantrel::Platform
