/*
 * Runs DecodeFlate on deflated sample text and checks the status it reports, the bytes it leaves
 * and the cap on their number. One test takes whole, padded, altered, cut and empty input through
 * a table of cases; the other two cover the cap, first at its exact limit and then with input that
 * expands enormously.
 */
#include "pdf/reader/DecodeFlate.h"

#include "tests/fixtures/PdfBuilder.h"

#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The running number makes each line differ, so comparing a decoded prefix also shows bytes that
// are repeated or out of place.
std::string SampleText() {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "line " + std::to_string(i) + " of a content stream\n";
    }
    return text;
}

TEST(DecodeFlateTest, CompleteAndDamagedStreams) {
    const std::string plain = SampleText();
    const std::string packed = Testing::Deflate(plain);
    std::string badChecksum = packed;
    // A zlib stream ends with its checksum, so changing the last byte leaves the compressed data
    // intact and the whole text can still be decoded.
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 0x55);
    struct Case {
        const char* name;
        std::string input;
        DecodeStatus status;
    };
    // In BadHeader the low four bits of 0x12 name method 2, where zlib's deflate is 8, so no data
    // can be decoded.
    const Case cases[] = {
        {"Whole", packed, DecodeStatus::Complete},
        {"TrailingBytesIgnored", packed + "\r\nendstream", DecodeStatus::Complete},
        {"BadChecksumKeepsData", badChecksum, DecodeStatus::Damaged},
        {"CutShortKeepsPrefix", packed.substr(0, packed.size() / 2), DecodeStatus::Damaged},
        {"BadHeader", "\x12\x34" + packed.substr(2), DecodeStatus::Failed},
        {"Empty", "", DecodeStatus::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The leftover bytes must be cleared by the decoder; if they stayed, the prefix comparison
        // below would fail.
        std::vector<std::uint8_t> out{1, 2, 3};
        EXPECT_EQ(DecodeFlate(Bytes(c.input), out, plain.size()), c.status);
        if (c.status == DecodeStatus::Failed) {
            continue;
        }
        const std::string decoded(out.begin(), out.end());
        EXPECT_FALSE(decoded.empty());
        // Whatever was decoded is a true prefix of the original.
        EXPECT_EQ(decoded, plain.substr(0, decoded.size()));
        // CutShortKeepsPrefix is left out because half the stream cannot give the full length. The
        // std::string makes this a comparison of text, not of pointers.
        if (c.status == DecodeStatus::Complete || c.name == std::string("BadChecksumKeepsData")) {
            EXPECT_EQ(decoded.size(), plain.size());
        }
    }
}

TEST(DecodeFlateTest, CapIsExactBound) {
    const std::string plain = SampleText();
    const std::string packed = Testing::Deflate(plain);
    std::vector<std::uint8_t> out;
    EXPECT_EQ(DecodeFlate(Bytes(packed), out, plain.size()), DecodeStatus::Complete);
    // One byte less than the text needs is already TooLarge.
    EXPECT_EQ(DecodeFlate(Bytes(packed), out, plain.size() - 1), DecodeStatus::TooLarge);
    EXPECT_LE(out.size(), plain.size() - 1);
}

TEST(DecodeFlateTest, BombStopsAtCap) {
    // 64 MiB of zeros compress to about 64 KiB; the cap stops it long before.
    const std::string packed = Testing::Deflate(std::string(std::size_t{64} << 20, '\0'));
    std::vector<std::uint8_t> out;
    EXPECT_EQ(DecodeFlate(Bytes(packed), out, std::size_t{1} << 20), DecodeStatus::TooLarge);
    EXPECT_LE(out.size(), std::size_t{1} << 20);
}

} // namespace
} // namespace Vantrel::QST
