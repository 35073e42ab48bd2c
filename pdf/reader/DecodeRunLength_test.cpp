/*
 * Checks DecodeRunLength with a table of small inputs, each with its expected bytes and status,
 * and then with a long chain of repeats measured against the cap.
 */
#include "pdf/reader/DecodeRunLength.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

struct RunCase {
    const char* name;
    // A view made from a plain literal stops at the first NUL, so input holding a zero byte needs
    // an explicit length.
    std::string_view input;
    std::string_view expected;
    DecodeStatus status;
};

// The literals are split after each hex escape because an escape takes in every hex digit that
// follows, as the "abc" after \x02 would be. In the first case 0xFE is 254, so z is repeated 257 -
// 254 = 3 times.
constexpr RunCase kRunCases[] = {
    {"LiteralAndRepeat",
     "\x02"
     "abc"
     "\xFE"
     "z"
     "\x80",
     "abczzz", DecodeStatus::Complete},
    {"LongestRepeat",
     "\x81"
     "q"
     "\x80",
     std::string_view(
         "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq"
         "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq",
         128),
     DecodeStatus::Complete},
    {"FirstByteEnds",
     "\x80"
     "\x02"
     "abc",
     "", DecodeStatus::Complete},
    {"NoEndMarker",
     "\x01"
     "ab",
     "ab", DecodeStatus::Damaged},
    {"LiteralCutShortKeepsBytes",
     "\x05"
     "ab",
     "ab", DecodeStatus::Damaged},
    {"RepeatWithoutByte",
     "\x01"
     "ab"
     "\xFF",
     "ab", DecodeStatus::Damaged},
};

TEST(DecodeRunLengthTest, Cases) {
    for (const auto& c : kRunCases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> in(c.input.begin(), c.input.end());
        std::vector<std::uint8_t> out;
        EXPECT_EQ(DecodeRunLength(in, out, 1000), c.status);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
    }
}

TEST(DecodeRunLengthTest, RepeatsCannotPassCap) {
    // Each two-byte run gives 128 bytes: a small input must not buy unbounded output.
    std::vector<std::uint8_t> in;
    for (int i = 0; i < 1000; ++i) {
        in.insert(in.end(), {0x81, 0x00});
    }
    std::vector<std::uint8_t> out;
    // All 128000 bytes fit exactly, but no end marker follows, hence Damaged. With one byte less
    // the last run is refused.
    EXPECT_EQ(DecodeRunLength(in, out, 128 * 1000), DecodeStatus::Damaged);
    EXPECT_EQ(DecodeRunLength(in, out, 128 * 1000 - 1), DecodeStatus::TooLarge);
}

} // namespace
} // namespace Vantrel::QST
