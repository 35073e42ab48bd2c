#pragma once

#include "pdf/render/colour/C_PDF_Function.h"

namespace Vantrel::QST {

// Sampled function: a table of BitsPerSample-bit samples over a grid of Size points per input,
// read as one big-endian bit stream, first input fastest. The sample at the grid point below
// the encoded input is used as it stands (no interpolation between points). The table's size is
// worked out in 64 bits and checked against maxSampleTableBytes before anything is allocated;
// a stream shorter than the table reads as zeros beyond its end. One thread.
class C_PDF_Function_Type0 final : public C_PDF_Function {
  public:
    // Null when an entry is missing or unusable, BitsPerSample is none of 1, 2, 4, 8, 12, 16,
    // 24, 32, or the table would pass the limit.
    [[nodiscard]] static std::unique_ptr<C_PDF_Function_Type0>
    Make(const S_PDF_Object& stream, const S_PDF_FunctionContext& context);

    [[nodiscard]] int Evaluate(std::span<const double> inputs) override;
    // Blends between the grid points on each side of the input when there is one input; the
    // grid point below it, as Evaluate, for more inputs.
    [[nodiscard]] int EvaluateSmooth(std::span<const double> inputs) override;

    struct S_Grid {
        std::vector<std::int64_t> size;
        std::vector<double> encode;
        std::vector<double> decode;
        int bitsPerSample = 8;
    };

  private:
    struct MadeTag {};

  public:
    C_PDF_Function_Type0(MadeTag,
                         std::vector<double> domain,
                         std::vector<double> range,
                         S_Grid grid,
                         std::vector<std::uint8_t> table);

  private:
    [[nodiscard]] std::uint64_t Sample(std::uint64_t valueIndex) const;
    // Output k of grid point `point`, decoded (not yet clipped to the Range).
    [[nodiscard]] double Decoded(std::uint64_t point, std::size_t k) const;

    S_Grid grid;
    std::vector<std::uint8_t> table;
};

} // namespace Vantrel::QST
