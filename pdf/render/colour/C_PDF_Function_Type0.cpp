/*
 * Reads a sampled function's grid and bit-packed table, then evaluates it by turning inputs into a
 * grid point and decoding the samples stored there. Make checks the entries, works out the table
 * size, and only then decodes the stream and fits it to that size. The evaluators rely on this:
 * they clamp each encoded input to its axis and then index the table without further checks.
 * Evaluate takes one grid point, while EvaluateSmooth blends two when there is a single input;
 * both decode through the same helper.
 */
#include "pdf/render/colour/C_PDF_Function_Type0.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/colour/PdfFunctionValues.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vantrel::QST {

namespace {

constexpr std::array<int, 8> kBitsPerSample = {1, 2, 4, 8, 12, 16, 24, 32};

// Table bytes for `sizes` grid points of `outputs` values each; empty past the sample count or
// byte limit. Each factor is checked before it multiplies, so nothing overflows.
std::optional<std::int64_t> TableBytes(const std::vector<std::int64_t>& sizes,
                                       int outputs,
                                       int bits,
                                       const S_PDF_ColourLimits& limits) {
    std::int64_t samples = outputs;
    for (const std::int64_t size : sizes) {
        // Dividing the limit avoids a product that could overflow. The divisor is never zero,
        // because it starts at the output count, at least 1 here, and grows only by sizes of at
        // least 1.
        if (size > limits.maxSampleCount / samples) {
            return std::nullopt;
        }
        samples *= size;
    }
    if (samples > limits.maxSampleCount || samples > limits.maxSampleTableBytes * 8 / bits) {
        return std::nullopt;
    }
    // Samples are packed without gaps and only the end is rounded up to a whole byte: 3 samples of
    // 12 bits are 36 bits, and (36 + 7) / 8 gives 5 bytes.
    return (samples * bits + 7) / 8;
}

std::optional<std::vector<std::int64_t>>
ReadSizes(const S_PDF_Object& dictionary, const S_PDF_FunctionContext& context, int inputs) {
    const std::optional<std::vector<double>> values = ReadNumberArray(
        dictionary.Lookup("Size"), context.resolver, static_cast<std::size_t>(inputs));
    if (!values || values->size() != static_cast<std::size_t>(inputs)) {
        return std::nullopt;
    }
    std::vector<std::int64_t> sizes;
    // The negated test also refuses NaN, which fails both comparisons. A fractional size is cut
    // down, so 2.9 becomes 2.
    for (const double value : *values) {
        // 2^31 points on one axis is already past any table limit; the bound keeps the cast safe.
        if (!(value >= 1.0 && value < 2147483648.0)) {
            return std::nullopt;
        }
        sizes.push_back(static_cast<std::int64_t>(value));
    }
    return sizes;
}

std::optional<C_PDF_Function_Type0::S_Grid> ReadGrid(const S_PDF_Object& dictionary,
                                                     const S_PDF_FunctionContext& context,
                                                     std::size_t m,
                                                     const std::vector<double>& range) {
    C_PDF_Function_Type0::S_Grid grid;
    std::optional<std::vector<std::int64_t>> sizes =
        ReadSizes(dictionary, context, static_cast<int>(m));
    const std::optional<double> bits =
        ReadNumber(dictionary.Lookup("BitsPerSample"), context.resolver);
    // The bit count is compared as a double before the cast, so 8.5 matches no entry instead of
    // passing as 8.
    if (!sizes || !bits ||
        std::find(kBitsPerSample.begin(), kBitsPerSample.end(), *bits) == kBitsPerSample.end()) {
        return std::nullopt;
    }
    grid.size = std::move(*sizes);
    grid.bitsPerSample = static_cast<int>(*bits);
    if (dictionary.Lookup("Encode") != nullptr) {
        std::optional<std::vector<double>> encode =
            C_PDF_Function::ReadPairs(dictionary, "Encode", context);
        if (!encode || encode->size() != 2 * m) {
            return std::nullopt;
        }
        grid.encode = std::move(*encode);
    } else {
        // Without Encode each input spreads over its whole axis: Size 5 gives the pair 0 and 4, so
        // 0.5 in a Domain of [0 1] lands on grid point 2.
        for (const std::int64_t size : grid.size) {
            grid.encode.push_back(0.0);
            grid.encode.push_back(static_cast<double>(size - 1));
        }
    }
    // Without Decode the samples spread over the Range. A given Decode must have as many pairs as
    // the Range, since Decoded reads one pair for each output.
    grid.decode = range;
    if (dictionary.Lookup("Decode") != nullptr) {
        std::optional<std::vector<double>> decode =
            C_PDF_Function::ReadPairs(dictionary, "Decode", context);
        if (!decode || decode->size() != range.size()) {
            return std::nullopt;
        }
        grid.decode = std::move(*decode);
    }
    return grid;
}

} // namespace

std::unique_ptr<C_PDF_Function_Type0>
C_PDF_Function_Type0::Make(const S_PDF_Object& stream, const S_PDF_FunctionContext& context) {
    std::optional<std::vector<double>> domain = ReadPairs(stream, "Domain", context);
    std::optional<std::vector<double>> range = ReadPairs(stream, "Range", context);
    // Range is required here because its pair count is the only source of the number of outputs.
    if (!domain || !range || !stream.Is(PdfType::Stream)) {
        return nullptr;
    }
    std::optional<S_Grid> grid = ReadGrid(stream, context, domain->size() / 2, *range);
    if (!grid) {
        return nullptr;
    }
    const int outputs = static_cast<int>(range->size() / 2);
    // The size comes from the dictionary entries alone, so an oversized table is refused before
    // the stream is decoded.
    const std::optional<std::int64_t> bytes =
        TableBytes(grid->size, outputs, grid->bitsPerSample, context.limits);
    if (!bytes) {
        context.resolver.Warnings().Add("sampled function table too large");
        return nullptr;
    }
    std::optional<std::vector<std::uint8_t>> data = context.resolver.DecodeStream(stream);
    if (!data) {
        return nullptr;
    }
    // Short data is filled with zeros and surplus bytes are cut off. From here on the table covers
    // every grid point, which lets Sample read without a bounds check.
    data->resize(static_cast<std::size_t>(*bytes), 0);
    return std::make_unique<C_PDF_Function_Type0>(MadeTag{}, std::move(*domain), std::move(*range),
                                                  std::move(*grid), std::move(*data));
}

C_PDF_Function_Type0::C_PDF_Function_Type0(MadeTag,
                                           std::vector<double> domain,
                                           std::vector<double> range,
                                           S_Grid grid,
                                           std::vector<std::uint8_t> table)
    : C_PDF_Function(std::move(domain), std::move(range), 0), grid(std::move(grid)),
      table(std::move(table)) {
    // The count is set here, from the member, because the parameter has been moved from, and
    // inside the base call the move could come before a size() on it.
    n = static_cast<int>(this->range.size() / 2);
}

// Collects the sample piece by piece, highest bits first, taking at most what is left of the
// current byte. For 12-bit samples in the bytes AB CD EF, index 1 starts at bit 12: it takes the
// low half of CD, then all of EF, and gives DEF.
std::uint64_t C_PDF_Function_Type0::Sample(std::uint64_t valueIndex) const {
    const auto bits = static_cast<std::uint64_t>(grid.bitsPerSample);
    std::uint64_t bit = valueIndex * bits;
    std::uint64_t value = 0;
    for (std::uint64_t left = bits; left > 0;) {
        const std::uint8_t byte = table[static_cast<std::size_t>(bit / 8)];
        const std::uint64_t offset = bit % 8;
        const std::uint64_t take = std::min<std::uint64_t>(8 - offset, left);
        // The shift drops the bits after the piece and the mask drops those before it.
        const std::uint64_t piece = (byte >> (8 - offset - take)) & ((1U << take) - 1);
        value = (value << take) | piece;
        bit += take;
        left -= take;
    }
    return value;
}

int C_PDF_Function_Type0::Evaluate(std::span<const double> inputs) {
    std::uint64_t point = 0;
    std::uint64_t stride = 1;
    for (int j = 0; j < m; ++j) {
        const auto k = static_cast<std::size_t>(j);
        const double x = Input(inputs, j);
        double e = Interpolate(x, domain[2 * k], domain[2 * k + 1], grid.encode[2 * k],
                               grid.encode[2 * k + 1]);
        const auto last = static_cast<double>(grid.size[k] - 1);
        // Encode may point outside the grid, and casting NaN or a negative number to unsigned is
        // undefined, so the value is brought into 0..last first.
        e = std::isnan(e) ? 0.0 : std::min(std::max(e, 0.0), last);
        // The cast cuts down to the grid point below, so 2.8 uses point 2. Strides multiply up
        // from the first input: with sizes 3 and 4, grid position (2, 1) is point 2 + 1 * 3 = 5.
        point += static_cast<std::uint64_t>(e) * stride;
        stride *= static_cast<std::uint64_t>(grid.size[k]);
    }
    std::vector<double>& out = ResetOutputs();
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        out[k] = ClipToRange(Decoded(point, k), i);
    }
    return n;
}

// The largest sample maps to the upper Decode value: with 8 bits and Decode [0 1], sample 51 gives
// 51 / 255 = 0.2. A double holds even the 32-bit maximum exactly.
double C_PDF_Function_Type0::Decoded(std::uint64_t point, std::size_t k) const {
    const double maxSample = std::ldexp(1.0, grid.bitsPerSample) - 1.0;
    // The n outputs of one grid point lie side by side, so output k is k values after the point's
    // first.
    const auto s = static_cast<double>(Sample(point * static_cast<std::uint64_t>(n) + k));
    return Interpolate(s, 0.0, maxSample, grid.decode[2 * k], grid.decode[2 * k + 1]);
}

int C_PDF_Function_Type0::EvaluateSmooth(std::span<const double> inputs) {
    if (m != 1) {
        return Evaluate(inputs);
    }
    double e = Interpolate(Input(inputs, 0), domain[0], domain[1], grid.encode[0], grid.encode[1]);
    const auto last = static_cast<double>(grid.size[0] - 1);
    e = std::isnan(e) ? 0.0 : std::min(std::max(e, 0.0), last);
    const double below = std::floor(e);
    const double f = e - below;
    const auto p0 = static_cast<std::uint64_t>(below);
    // On the last grid point there is no neighbour above, so both indices stay on it and the read
    // remains inside the table.
    const std::uint64_t p1 = below < last ? p0 + 1 : p0;
    std::vector<double>& out = ResetOutputs();
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double a = Decoded(p0, k);
        // Blending comes before clipping. At encoded 2.8, with 0.5 at point 2 and 1.0 at point 3,
        // the result is 0.5 + 0.5 * 0.8 = 0.9. Exactly on a grid point the second read is skipped.
        out[k] = ClipToRange(f > 0.0 ? a + (Decoded(p1, k) - a) * f : a, i);
    }
    return n;
}

} // namespace Vantrel::QST
