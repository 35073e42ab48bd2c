/*
 * Runs ApplyPredictor on small hand-made buffers and compares both the returned outcome and the
 * bytes left in place. The PNG tests cover the row tags, multi-byte pixels and short last rows,
 * and the TIFF tests cover whole rows and the sample sizes. The closing tests give parameters
 * outside the bounds, which must not touch the data, and a column count exactly on its bound.
 * Params builds the parameter set for each call, and each case starts from a fresh buffer because
 * decoding overwrites its input.
 */
#include "pdf/reader/ApplyPredictor.h"

#include <gtest/gtest.h>
#include <numeric>

namespace Vantrel::QST {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The arguments put columns second so that 8-bit, one-colour cases can stop there. The return
// value is filled by position in the struct's own order, where columns is last, so a new or moved
// field in S_PDF_PredictorParams must be matched here.
S_PDF_PredictorParams Params(std::int64_t predictor,
                             std::int64_t columns,
                             std::int64_t colors = 1,
                             std::int64_t bits = 8) {
    return {predictor, colors, bits, columns};
}

TEST(ApplyPredictorTest, PngRowsShrinkByTheirTag) {
    // Predictor 12, Colors 3, Columns 4: rows of 13 bytes become 12; three rows give 36.
    Bytes data(39, 0);
    EXPECT_EQ(ApplyPredictor(data, Params(12, 4, 3)), PredictorOutcome::Decoded);
    EXPECT_EQ(data.size(), 36U);
}

TEST(ApplyPredictorTest, PngTags) {
    struct Case {
        const char* name;
        std::int64_t predictor;
        Bytes input; // two rows of (tag + 3 bytes), one pixel of 1 byte
        Bytes expected;
        PredictorOutcome outcome;
    };
    // The row's tag picks the filter, and sums wrap modulo 256. In Sub, 250 + 10 = 260 is stored
    // as 4. In Average, the second row is 1 + (0 + 2) / 2 = 2, then 1 + (2 + 3) / 2 = 3 with the
    // half dropped, then 1 + (3 + 3) / 2 = 4. Tag 12 becomes 12 - 10 = 2, which is Up, while 7 -
    // 10 is negative and the row is copied.
    const Case cases[] = {
        {"None", 10, {0, 1, 2, 3, 0, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, PredictorOutcome::Decoded},
        {"Sub", 11, {1, 1, 1, 1, 1, 250, 10, 0}, {1, 2, 3, 250, 4, 4}, PredictorOutcome::Decoded},
        {"Up", 12, {2, 1, 2, 3, 2, 1, 1, 255}, {1, 2, 3, 2, 3, 2}, PredictorOutcome::Decoded},
        {"Average", 13, {3, 2, 2, 2, 3, 1, 1, 1}, {2, 3, 3, 2, 3, 4}, PredictorOutcome::Decoded},
        {"Paeth",
         14,
         {4, 10, 0, 0, 4, 1, 0, 0},
         {10, 10, 10, 11, 11, 11},
         PredictorOutcome::Decoded},
        {"Tag12ActsAsUp",
         12,
         {0, 1, 2, 3, 12, 1, 1, 1},
         {1, 2, 3, 2, 3, 4},
         PredictorOutcome::Decoded},
        {"Tag7LeavesRow",
         12,
         {0, 1, 2, 3, 7, 1, 1, 1},
         {1, 2, 3, 1, 1, 1},
         PredictorOutcome::Decoded},
        {"BadTagUnder15Truncates",
         15,
         {2, 1, 2, 3, 9, 1, 1, 1},
         {1, 2, 3},
         PredictorOutcome::Truncated},
        {"ShortLastRow", 12, {2, 1, 2, 3, 2, 1}, {1, 2, 3, 2}, PredictorOutcome::Decoded},
        {"LoneTagByte", 12, {2}, {}, PredictorOutcome::Decoded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = c.input;
        EXPECT_EQ(ApplyPredictor(data, Params(c.predictor, 3)), c.outcome);
        EXPECT_EQ(data, c.expected);
    }
}

TEST(ApplyPredictorTest, PngMultiBytePixels) {
    // Two RGB pixels, Sub: the second pixel adds the first, component by component.
    Bytes data = {1, 10, 20, 30, 1, 2, 3};
    // The left neighbour is a whole pixel back, here 3 bytes: 1 + 10 = 11. A distance of one byte
    // would give 1 + 30 = 31 instead.
    EXPECT_EQ(ApplyPredictor(data, Params(11, 2, 3)), PredictorOutcome::Decoded);
    EXPECT_EQ(data, (Bytes{10, 20, 30, 11, 22, 33}));
}

TEST(ApplyPredictorTest, TiffWholeRowsOnly) {
    // Columns 4, Colors 1: two rows of 4 are summed, the last two bytes stay.
    Bytes data = {1, 1, 1, 1, 2, 2, 2, 2, 9, 9};
    EXPECT_EQ(ApplyPredictor(data, Params(2, 4)), PredictorOutcome::Decoded);
    // The sum starts afresh in each row, so the second row begins with 2 and not with 4 + 2 = 6.
    EXPECT_EQ(data, (Bytes{1, 2, 3, 4, 2, 4, 6, 8, 9, 9}));
}

TEST(ApplyPredictorTest, TiffSampleSizes) {
    struct Case {
        const char* name;
        std::int64_t columns, colors, bits;
        Bytes input, expected;
    };
    // 200 + 100 = 300 wraps to 44 in 8 bits. 16-bit samples are big-endian, so 0x00FF + 0x0001
    // carries into the high byte. The 4-bit samples 1, 1, 1, 15 sum to 1, 2, 3 and 18 mod 16 = 2.
    // With one bit, addition is exclusive-or, so the single 1 carries on to the end of the row.
    const Case cases[] = {
        {"EightBitWraps", 3, 1, 8, {200, 100, 1}, {200, 44, 45}},
        {"TwoColors", 2, 2, 8, {1, 2, 3, 4}, {1, 2, 4, 6}},
        {"SixteenBitCarries", 2, 1, 16, {0x00, 0xFF, 0x00, 0x01}, {0x00, 0xFF, 0x01, 0x00}},
        {"FourBit", 4, 1, 4, {0x11, 0x1F}, {0x12, 0x32}},
        {"OneBit", 8, 1, 1, {0b01000000}, {0b01111111}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = c.input;
        EXPECT_EQ(ApplyPredictor(data, Params(2, c.columns, c.colors, c.bits)),
                  PredictorOutcome::Decoded);
        EXPECT_EQ(data, c.expected);
    }
}

TEST(ApplyPredictorTest, InvalidParametersLeaveDataUnchanged) {
    // The last entry would overflow 64 bits if columns and colors were multiplied before their
    // ranges are checked.
    const S_PDF_PredictorParams cases[] = {
        Params(1, 3),
        Params(3, 3),
        Params(16, 3),
        Params(12, 0),
        Params(12, kMaxPredictorColumns + 1),
        Params(12, 3, 0),
        Params(12, 3, kMaxPredictorColors + 1),
        Params(12, 3, 1, 3),
        Params(12, 3, 1, 32),
        Params(12, std::int64_t{1} << 62, std::int64_t{1} << 62),
    };
    for (const auto& params : cases) {
        Bytes data(20);
        // Distinct non-zero bytes make a shifted, dropped or summed byte show up in the
        // comparison.
        std::iota(data.begin(), data.end(), std::uint8_t{1});
        const Bytes before = data;
        EXPECT_EQ(ApplyPredictor(data, params), PredictorOutcome::Unchanged);
        EXPECT_EQ(data, before);
    }
}

TEST(ApplyPredictorTest, ColumnLimitAtValue) {
    // A row wider than the data is one short row: no allocation sized from Columns alone.
    Bytes data = {2, 5, 6};
    // These parameters describe a row of 2^24 * 32 * 16 / 8 = 2^30 bytes, yet only two bytes
    // follow the tag. Up has no row above the first one, so 5 and 6 come out as they are.
    EXPECT_EQ(ApplyPredictor(data, Params(12, kMaxPredictorColumns, kMaxPredictorColors, 16)),
              PredictorOutcome::Decoded);
    EXPECT_EQ(data, (Bytes{5, 6}));
}

} // namespace
} // namespace Vantrel::QST
