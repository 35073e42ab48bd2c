/*
 * Runs one table of byte strings through DecodePdfTextString and compares the UTF-16 results, with
 * cases for each marker, for strings without one and for undefined bytes.
 */
#include "pdf/reader/PdfTextString.h"

#include <gtest/gtest.h>
#include <string_view>

namespace Vantrel::QST {
namespace {

std::u16string Decode(std::string_view bytes) {
    return DecodePdfTextString({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

struct TextCase {
    const char* name;
    std::string_view bytes;
    std::u16string_view expected;
};

// Strings with zero bytes need an explicit length, since a string_view made from a bare literal
// ends at the first zero. The language escape literal is split before the letter e, which would
// otherwise be read as a further hex digit of \x00.
const TextCase kTextCases[] = {
    {"Utf16BigEndian", std::string_view("\xFE\xFF\x00H\x00i", 6), u"Hi"},
    {"Utf16SurrogatePairKept", std::string_view("\xFE\xFF\xD8\x3D\xDE\x00", 6), u"\U0001F600"},
    {"Utf16OddTrailingByteIgnored", std::string_view("\xFE\xFF\x00H\x00", 5), u"H"},
    {"Utf16LanguageEscapeDropped",
     std::string_view("\xFE\xFF\x00\x1B\x00"
                      "e\x00n\x00\x1B\x00O",
                      12),
     u"O"},
    {"Utf16LittleEndianMarker", std::string_view("\xFF\xFEH\x00i\x00", 6), u"Hi"},
    {"Utf8Marker", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
    {"PlainAscii", "Chapter 1", u"Chapter 1"},
    {"DocEncodingTypography", "\x80\x84\x8D\x8E\x92\x93\xA0",
     u"\u2022\u2014\u201C\u201D\u2122\uFB01\u20AC"},
    {"DocEncodingAccents", "\x18\x1F", u"\u02D8\u02DC"},
    {"DocEncodingLatin1Upper", "\xE9\xFF", u"\u00E9\u00FF"},
    {"DocEncodingUndefined", "\x7F\x9F", u"\uFFFD\uFFFD"},
    {"MarkerAloneIsEmpty", "\xFE\xFF", u""},
};

TEST(PdfTextStringTest, DecodesEncodingsByMarker) {
    for (const auto& c : kTextCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes), c.expected);
    }
}

} // namespace
} // namespace Vantrel::QST
