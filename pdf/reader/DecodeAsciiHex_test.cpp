/*
 * Checks the decoded bytes together with the status, since damaged input still yields output. A
 * table covers pairing, skipping and the end marker under a cap too large to matter, and a
 * separate test covers the cap itself.
 */
#include "pdf/reader/DecodeAsciiHex.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

struct HexCase {
    const char* name;
    std::string_view input;
    std::string_view expected;
    DecodeStatus status;
};

// The explicit length 13 is needed because the text contains a NUL, where a plain literal would
// end and lose "c>". In "414>" the lone 4 becomes 0x40, which is "@".
constexpr HexCase kHexCases[] = {
    {"Pairs", "48656c6C6F>", "Hello", DecodeStatus::Complete},
    {"WhiteSpaceEverywhere",
     std::string_view("4 8\t6\n5\f6\r\0"
                      "c>",
                      13),
     "Hel", DecodeStatus::Complete},
    {"OddDigitPadsZero", "414>", "A@", DecodeStatus::Complete},
    {"StopsAtEndMarker", "41>42", "A", DecodeStatus::Complete},
    {"EmptyData", ">", "", DecodeStatus::Complete},
    {"NoEndMarker", "4142", "AB", DecodeStatus::Damaged},
    {"NoEndMarkerOddDigit", "414", "A@", DecodeStatus::Damaged},
    {"OtherCharactersSkipped", "4x1>", "A", DecodeStatus::Damaged},
};

TEST(DecodeAsciiHexTest, Cases) {
    for (const auto& c : kHexCases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> in(c.input.begin(), c.input.end());
        std::vector<std::uint8_t> out;
        EXPECT_EQ(DecodeAsciiHex(in, out, 1000), c.status);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
    }
}

TEST(DecodeAsciiHexTest, CapAtValueAndOnePast) {
    const std::string_view hex = "414243>";
    const std::vector<std::uint8_t> in(hex.begin(), hex.end());
    std::vector<std::uint8_t> out;
    EXPECT_EQ(DecodeAsciiHex(in, out, 3), DecodeStatus::Complete);
    // The same three bytes now exceed the cap by one.
    EXPECT_EQ(DecodeAsciiHex(in, out, 2), DecodeStatus::TooLarge);
}

} // namespace
} // namespace Vantrel::QST
