/*
 * Undoes a TIFF or PNG predictor in place on a byte buffer. ApplyPredictor checks the parameters
 * before anything else, because the row and pixel sizes worked out afterwards rely on those
 * limits. The TIFF path keeps the buffer's length, while the PNG path drops the tag byte in front
 * of each row, so rows move towards the start and the buffer shrinks. Rows are decoded in order,
 * since a PNG row may need the decoded row before it.
 */
#include "pdf/reader/ApplyPredictor.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace Vantrel::QST {

namespace {

constexpr std::int64_t kTiff = 2;
constexpr std::int64_t kPngFirst = 10;
constexpr std::int64_t kPngOptimum = 15;

bool ValidBitsPerComponent(std::int64_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
}

// The lower limits of 1 also keep RowBytes above zero, without which the row loop in UndoTiff
// would never advance.
bool ValidParams(const S_PDF_PredictorParams& p) {
    const bool known =
        p.predictor == kTiff || (p.predictor >= kPngFirst && p.predictor <= kPngOptimum);
    return known && p.colors >= 1 && p.colors <= kMaxPredictorColors &&
           ValidBitsPerComponent(p.bitsPerComponent) && p.columns >= 1 &&
           p.columns <= kMaxPredictorColumns;
}

// Bounded by the limits above: at most 2^24 * 32 * 16 bits, so 64-bit arithmetic is exact.
std::size_t RowBytes(const S_PDF_PredictorParams& p) {
    // Rounds up to whole bytes: 3 columns of one 4-bit colour are 12 bits and take 2 bytes.
    return static_cast<std::size_t>((p.columns * p.colors * p.bitsPerComponent + 7) / 8);
}

// The distance in bytes back to the pixel on the left: 3 for three 8-bit colours. Pixels smaller
// than a byte use 1, so they are predicted from the whole byte before.
std::size_t PixelBytes(const S_PDF_PredictorParams& p) {
    return std::max<std::size_t>(1,
                                 static_cast<std::size_t>((p.colors * p.bitsPerComponent + 7) / 8));
}

unsigned ReadSample(std::span<const std::uint8_t> row, std::size_t index, unsigned bits) {
    if (bits == 8) {
        return row[index];
    }
    if (bits == 16) {
        return (unsigned{row[2 * index]} << 8) | row[2 * index + 1];
    }
    const std::size_t bit = index * bits;
    // Samples are packed from the high bit down. With 2 bits and index 1, bit is 2 and shift is 8
    // - 2 - 2 = 4. The sizes 1, 2 and 4 divide 8, so a sample never crosses a byte boundary.
    const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
    return (row[bit / 8] >> shift) & ((1U << bits) - 1);
}

void WriteSample(std::span<std::uint8_t> row, std::size_t index, unsigned bits, unsigned value) {
    if (bits == 8) {
        row[index] = static_cast<std::uint8_t>(value);
        return;
    }
    if (bits == 16) {
        row[2 * index] = static_cast<std::uint8_t>(value >> 8);
        row[2 * index + 1] = static_cast<std::uint8_t>(value);
        return;
    }
    const std::size_t bit = index * bits;
    const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
    const unsigned mask = ((1U << bits) - 1) << shift;
    std::uint8_t& byte = row[bit / 8];
    // Only the bits under the mask change; the other samples in the byte are kept.
    byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

void UndoTiff(std::vector<std::uint8_t>& data, const S_PDF_PredictorParams& p) {
    const std::size_t rowBytes = RowBytes(p);
    const auto bits = static_cast<unsigned>(p.bitsPerComponent);
    const auto colors = static_cast<std::size_t>(p.colors);
    const std::size_t samples = static_cast<std::size_t>(p.columns) * colors;
    // Used as a bit mask: with 4 bits it is 15, so 12 + 7 = 19 becomes 3.
    const unsigned modulus = (bits == 16) ? 0xFFFFU : (1U << bits) - 1;
    // start never passes data.size(), so the unsigned subtraction cannot wrap. An incomplete last
    // row is left as it is.
    for (std::size_t start = 0; data.size() - start >= rowBytes; start += rowBytes) {
        const std::span row(data.data() + start, rowBytes);
        // The first pixel is stored as plain values, so decoding starts at the second. Going
        // upwards means the sample at i - colors is already decoded.
        for (std::size_t i = colors; i < samples; ++i) {
            const unsigned sum = ReadSample(row, i, bits) + ReadSample(row, i - colors, bits);
            WriteSample(row, i, bits, sum & modulus);
        }
    }
}

// Picks the neighbour closest to left + above - upperLeft; ties go to left, then above. For 10, 20
// and 12 the distances are 8, 2 and 6, so above is chosen.
std::uint8_t Paeth(int left, int above, int upperLeft) {
    const int da = std::abs(above - upperLeft);
    const int db = std::abs(left - upperLeft);
    const int dc = std::abs(left + above - 2 * upperLeft);
    if (da <= db && da <= dc) {
        return static_cast<std::uint8_t>(left);
    }
    return static_cast<std::uint8_t>(db <= dc ? above : upperLeft);
}

// Decodes one row in place; `above` is the previous decoded row (zeros for the first), at
// least as long as the row.
void UndoPngRow(int tag,
                std::span<std::uint8_t> row,
                std::span<const std::uint8_t> above,
                std::size_t pixelBytes) {
    // Must run from left to right, because left is read from bytes of this row that are already
    // decoded.
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
        const int upperLeft = i >= pixelBytes ? above[i - pixelBytes] : 0;
        int add = 0;
        switch (tag) {
        case 1:
            add = left;
            break;
        case 2:
            add = above[i];
            break;
        case 3:
            // Added as int, so the sum keeps its ninth bit: (200 + 100) / 2 is 150.
            add = (left + above[i]) / 2;
            break;
        case 4:
            add = Paeth(left, above[i], upperLeft);
            break;
        default:
            return;
        }
        // The cast wraps modulo 256, so 250 + 10 gives 4.
        row[i] = static_cast<std::uint8_t>(row[i] + add);
    }
}

// The tag's meaning, or -1 when decoding must stop at this row.
int EffectiveTag(int tag, std::int64_t predictor) {
    // Tags 0 to 4 are used as they are. Above that, predictor 15 stops the decoding, while 10 to
    // 14 also accept a tag written as a predictor number, so 12 becomes 2; other values count as
    // 0, which leaves the row unchanged.
    if (tag <= 4) {
        return tag;
    }
    if (predictor == kPngOptimum) {
        return -1;
    }
    const int reduced = tag - 10;
    return (reduced >= 0 && reduced <= 4) ? reduced : 0;
}

PredictorOutcome UndoPng(std::vector<std::uint8_t>& data, const S_PDF_PredictorParams& p) {
    const std::size_t rowBytes = RowBytes(p);
    const std::size_t pixelBytes = PixelBytes(p);
    // No row is longer than the data, so the previous row never needs more than that.
    std::vector<std::uint8_t> above(std::min(rowBytes, data.size()), 0);
    std::size_t in = 0;
    std::size_t out = 0;
    while (in < data.size()) {
        const int tag = EffectiveTag(data[in], p.predictor);
        if (tag < 0) {
            // Rows decoded so far are kept, and everything from the bad tag on is dropped.
            data.resize(out);
            return PredictorOutcome::Truncated;
        }
        // The last row may be short, or empty when its tag is the final byte.
        const std::size_t present = std::min(rowBytes, data.size() - in - 1);
        // The ranges may overlap, but out is never ahead of in, so a forward copy reads each byte
        // before it is overwritten.
        std::copy(data.begin() + static_cast<std::ptrdiff_t>(in + 1),
                  data.begin() + static_cast<std::ptrdiff_t>(in + 1 + present),
                  data.begin() + static_cast<std::ptrdiff_t>(out));
        const std::span row(data.data() + out, present);
        UndoPngRow(tag, row, above, pixelBytes);
        // Kept for the next row, which is predicted from decoded bytes. Only the last row can be
        // shorter than the buffer.
        std::copy(row.begin(), row.end(), above.begin());
        in += present + 1;
        out += present;
    }
    data.resize(out);
    return PredictorOutcome::Decoded;
}

} // namespace

PredictorOutcome ApplyPredictor(std::vector<std::uint8_t>& data,
                                const S_PDF_PredictorParams& params) {
    // Parameters out of range leave the data untouched, and the outcome tells the caller so.
    if (!ValidParams(params)) {
        return PredictorOutcome::Unchanged;
    }
    if (params.predictor == kTiff) {
        UndoTiff(data, params);
        return PredictorOutcome::Decoded;
    }
    return UndoPng(data, params);
}

} // namespace Vantrel::QST
