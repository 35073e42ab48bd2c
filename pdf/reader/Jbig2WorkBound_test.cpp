/*
 * Builds small JBIG2 streams from described segments and checks which of them the bound scan
 * accepts. PageInformation and PatternDictionary fill in Segment values, Encode writes each one in
 * the header layout that the scan reads, and Stream joins them. The tests cover the exact limits,
 * the header forms that shift the position of a dictionary, the inputs that end the scan early,
 * and the refusal as seen through DecodeJbig2.
 */
#include "pdf/reader/Jbig2WorkBound.h"

#include "pdf/reader/PopplerBridge.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace Vantrel::QST {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low `size` bytes of the value, most significant first: a size of 4 starts at shift 24
// and ends at shift 0.
void Append(Bytes& out, std::uint64_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The defaults give the plainest header: no references, a one-byte page association and a stated
// length that matches the data.
struct Segment {
    std::uint32_t number = 0;
    std::uint8_t type = 0;
    Bytes data;
    std::uint32_t referredCount = 0; // above 4: the long form
    bool longPageAssociation = false;
    std::optional<std::uint32_t> statedLength; // the data's own length when unset
};

Segment MakeSegment(std::uint32_t number, std::uint8_t type, Bytes data = {}) {
    Segment segment;
    segment.number = number;
    segment.type = type;
    segment.data = std::move(data);
    return segment;
}

// Mirrors the field order of the scan's header reader, so a change to one needs the same change in
// the other. The stated length may differ from the data written, which is how the tests make a
// header that lies.
Bytes Encode(const Segment& s) {
    Bytes out;
    Append(out, s.number, 4);
    out.push_back(static_cast<std::uint8_t>(s.type | (s.longPageAssociation ? 0x40 : 0)));
    if (s.referredCount <= 4) {
        out.push_back(static_cast<std::uint8_t>(s.referredCount << 5));
    } else {
        // Puts 7 in the top three bits and the count in the other 29, so nine references give the
        // bytes E0 00 00 09.
        Append(out, (std::uint64_t{7} << 29) | s.referredCount, 4);
        out.insert(out.end(), (s.referredCount + 8) / 8, 0); // retention bits
    }
    const int numberSize = s.number <= 256 ? 1 : (s.number <= 65536 ? 2 : 4);
    // Zeros are enough here, because the scan skips the referred-to numbers by their width and
    // does not look at their values.
    for (std::uint32_t i = 0; i < s.referredCount; ++i) {
        Append(out, 0, numberSize);
    }
    Append(out, 1, s.longPageAssociation ? 4 : 1);
    Append(out, s.statedLength.value_or(static_cast<std::uint32_t>(s.data.size())), 4);
    out.insert(out.end(), s.data.begin(), s.data.end());
    return out;
}

Bytes Stream(const std::vector<Segment>& segments) {
    Bytes out;
    for (const Segment& s : segments) {
        const Bytes encoded = Encode(s);
        out.insert(out.end(), encoded.begin(), encoded.end());
    }
    return out;
}

Segment PageInformation(std::uint32_t width, std::uint32_t height) {
    Segment page = MakeSegment(0, 48);
    Append(page.data, width, 4);
    Append(page.data, height, 4);
    Append(page.data, 0, 4); // resolutions
    Append(page.data, 0, 4);
    page.data.push_back(0);  // flags
    Append(page.data, 0, 2); // striping
    return page;
}

// Width and height are narrowed to one byte each, so they must lie in 0 to 255. The largest gray
// value is one less than the number of patterns.
Segment PatternDictionary(std::uint32_t number, int width, int height, std::uint32_t grayMax) {
    Segment dictionary = MakeSegment(number, 16);
    dictionary.data = {0, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height)};
    Append(dictionary.data, grayMax, 4);
    dictionary.data.insert(dictionary.data.end(), 16, 0xAA); // coded bitmap
    return dictionary;
}

TEST(Jbig2WorkBoundTest, PatternDictionariesAreBoundedByCountAndPixels) {
    struct Case {
        const char* name;
        int width;
        int height;
        std::uint32_t grayMax;
        bool within;
    };
    // The limits are inclusive. A gray maximum of 65535 means 65536 patterns, and 65536 * 32 * 32
    // is exactly 2^26 pixels; a width of 33 raises that to 69206016, which is over.
    const Case cases[] = {
        {"a halftone's 256 small patterns", 8, 8, 255, true},
        {"the most patterns", 1, 1, 65535, true},
        {"one pattern too many", 1, 1, 65536, false},
        {"the most pixels", 32, 32, 65535, true},
        {"a column of pixels too many", 33, 32, 65535, false},
        {"millions of patterns from seven bytes", 16, 16, 2752512, false},
        {"the greatest gray value", 255, 255, 0xFFFFFFFF, false},
    };
    for (const Case& c : cases) {
        const Bytes stream =
            Stream({PageInformation(399, 400), PatternDictionary(1, c.width, c.height, c.grayMax)});
        EXPECT_EQ(Jbig2WithinWorkBounds(stream), c.within) << c.name;
    }
}

TEST(Jbig2WorkBoundTest, FindsADictionaryBehindEveryHeaderForm) {
    // The number above 65536 selects four-byte references, and nine of them need two bytes of
    // retention bits. If the scan got one of these widths wrong, it would leave this segment at
    // the wrong place and could miss the dictionary behind it.
    Segment referring = MakeSegment(70000, 0, Bytes(10, 0));
    referring.referredCount = 9; // long form, four-byte segment numbers
    referring.longPageAssociation = true;
    Segment dictionary = PatternDictionary(70001, 16, 16, 2752512);
    dictionary.referredCount = 2;
    EXPECT_FALSE(Jbig2WithinWorkBounds(Stream({PageInformation(10, 10), referring, dictionary})));
    // The same dictionary as a global segment, with nothing before it.
    EXPECT_FALSE(Jbig2WithinWorkBounds(Stream({PatternDictionary(2, 16, 16, 2752512)})));
}

TEST(Jbig2WorkBoundTest, WhatIsNotReadableAsSegmentsIsLeftToTheDecoder) {
    // Refused when it is scanned by itself, so a true result with this dictionary appended shows
    // that the scan stopped before it.
    const Bytes hostile = Stream({PatternDictionary(1, 16, 16, 2752512)});
    Segment unknownLength = MakeSegment(0, 38, Bytes(20, 0));
    unknownLength.statedLength = 0xFFFFFFFF;
    Segment endOfFile = MakeSegment(0, 51);
    Segment overlong = MakeSegment(0, 0, Bytes(4, 0));
    // The 4 data bytes and the 34 bytes of the appended dictionary are far fewer than 1000, so the
    // skip over the data fails.
    overlong.statedLength = 1000;
    // The cut streams end there; the others are followed by the hostile dictionary, which the
    // scan must not reach.
    struct Case {
        // A dictionary's header here takes 11 bytes, so a cut at 8 falls inside the length field.
        // A cut at 11 + 5 leaves the flags, both sizes and only two of the four gray value bytes.
        const char* name;
        Bytes stream;
        bool thenHostile;
    } cases[] = {
        {"empty", {}, false},
        {"a cut header", Bytes(hostile.begin(), hostile.begin() + 8), false},
        {"cut dictionary fields", Bytes(hostile.begin(), hostile.begin() + 11 + 5), false},
        {"after a region of unknown length", Stream({unknownLength}), true},
        {"after the end of the file", Stream({endOfFile}), true},
        {"inside data longer than the stream", Stream({overlong}), true},
    };
    for (Case& c : cases) {
        if (c.thenHostile) {
            c.stream.insert(c.stream.end(), hostile.begin(), hostile.end());
        }
        EXPECT_TRUE(Jbig2WithinWorkBounds(c.stream)) << c.name;
    }
}

TEST(Jbig2WorkBoundTest, TheDecoderRefusesAStreamBeyondTheBoundsAtOnce) {
    // Filled beforehand, so that the emptiness check below proves that a refusal clears old
    // output.
    std::vector<std::uint8_t> output{1, 2, 3};
    const Bytes stream = Stream({PageInformation(399, 400), PatternDictionary(1, 16, 16, 2752512)});
    EXPECT_EQ(DecodeJbig2(stream, {}, output, 1 << 20), DecodeStatus::TooLarge);
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(DecodeJbig2(Stream({PageInformation(16, 16)}), stream, output, 1 << 20),
              DecodeStatus::TooLarge)
        << "the bound holds for the global segments too";
}

} // namespace
} // namespace Vantrel::QST
