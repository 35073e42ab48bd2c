#pragma once

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

// The predictor entries of a Flate or LZW parameter dictionary, with the format's defaults.
struct S_PDF_PredictorParams {
    std::int64_t predictor = 1;
    std::int64_t colors = 1;
    std::int64_t bitsPerComponent = 8;
    std::int64_t columns = 1;
};

enum class PredictorOutcome {
    Unchanged, // no predictor, or parameters out of range: the data are as they were
    Decoded,   // every row was decoded
    Truncated, // a row with an invalid tag under Predictor 15 ended decoding; rows before it kept
};

// Parameter bounds: the file format allows at most 32 colour components, and no real image is
// wider than 2^24 samples per row; larger values are treated as invalid (data unchanged), which
// also keeps every row-size product far from overflow.
inline constexpr std::int64_t kMaxPredictorColors = 32;
inline constexpr std::int64_t kMaxPredictorColumns = std::int64_t{1} << 24;

// Undoes a TIFF (2) or PNG (10 to 15) predictor in place.
// TIFF: each whole row of ceil(Columns * Colors * BitsPerComponent / 8) bytes has every sample
// from the Colors-th on added (modulo 2^BitsPerComponent) to the sample Colors positions before
// it; a partial last row stays as it is.
// PNG: each row is a tag byte and ceil(Columns * Colors * BitsPerComponent / 8) bytes; the tags
// drop out, so the data shrink by one byte per row; a short last row is decoded over the bytes
// present. Under Predictors 10 to 14 a tag above 4 is taken minus 10 (tags 10..14 act as 0..4)
// and any other value as "none"; under Predictor 15 such a tag ends decoding (Truncated).
// Predictor 1, other values, Colors outside 1..32, BitsPerComponent not 1, 2, 4, 8 or 16, or
// Columns outside 1..2^24 leave the data unchanged. Pure function; any thread.
PredictorOutcome ApplyPredictor(std::vector<std::uint8_t>& data,
                                const S_PDF_PredictorParams& params);

} // namespace Vantrel::QST
