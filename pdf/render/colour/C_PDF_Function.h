#pragma once

#include "pdf/render/colour/S_PDF_ColourLimits.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Limits;
struct S_PDF_Object;

// What loading a function needs: the document's resolver and both limit objects, borrowed.
struct S_PDF_FunctionContext {
    C_PDF_ObjectResolver& resolver;
    const S_PDF_Limits& readerLimits;
    const S_PDF_ColourLimits& limits;
};

// A PDF function: maps m input numbers to n output numbers (sampled, exponential, stitching or
// PostScript calculator). Made only by Load, which checks every entry and limit first, so a
// function that exists can always be evaluated without reading out of bounds. Owned by its
// C_PDF_FunctionSet (or by the stitching function that holds it). One thread; evaluation
// changes only the output array (and a calculator's stack). Throws only bad_alloc.
class C_PDF_Function {
  public:
    virtual ~C_PDF_Function() = default;
    C_PDF_Function(const C_PDF_Function&) = delete;
    C_PDF_Function& operator=(const C_PDF_Function&) = delete;

    // Reads a resolved function dictionary or stream. `depth` counts the stitching functions
    // above it and `chain` holds the object numbers being read, to stop a function that
    // includes itself. Null when FunctionType is not 0, 2, 3 or 4, an entry is missing or
    // unusable, or a limit is passed (the reason goes to the resolver's warnings).
    [[nodiscard]] static std::unique_ptr<C_PDF_Function> Load(const S_PDF_Object& object,
                                                              const S_PDF_FunctionContext& context,
                                                              int depth,
                                                              std::vector<std::int32_t>& chain);

    // The number of outputs written to Outputs(), or -1 when the inputs cannot be evaluated
    // (input outside a stitching Domain, a calculator error). Missing inputs read as 0.
    [[nodiscard]] virtual int Evaluate(std::span<const double> inputs) = 0;

    // As Evaluate, but a one-input sampled function (also inside a stitching function) blends
    // linearly between the two grid points around the input instead of taking the one below.
    // For sampling a function into a continuous ramp, such as a gradient's stops, where the
    // steps between grid points would show as bands.
    [[nodiscard]] virtual int EvaluateSmooth(std::span<const double> inputs) {
        return Evaluate(inputs);
    }

    [[nodiscard]] std::span<const double> Outputs() const { return outputs; }
    [[nodiscard]] int InputCount() const { return m; }
    [[nodiscard]] int OutputCount() const { return n; }

    // An array of number pairs under `key` (Domain, Range, Encode, Decode): empty when it is
    // absent, has an odd length, no pair, or more pairs than maxFunctionComponents.
    [[nodiscard]] static std::optional<std::vector<double>> ReadPairs(
        const S_PDF_Object& dictionary, std::string_view key, const S_PDF_FunctionContext& context);

    std::int32_t objectNumber = -1; // of the function object; -1 for a direct dictionary
    std::int32_t generation = -1;

  protected:
    C_PDF_Function(std::vector<double> domain, std::vector<double> range, int n);

    // Input j (0 when missing) clipped to its Domain pair.
    [[nodiscard]] double Input(std::span<const double> inputs, int j) const;
    // Value clipped to Range pair k; unchanged without a Range.
    [[nodiscard]] double ClipToRange(double value, int k) const;
    // Zeroed outputs of this function's size, to be filled by Evaluate.
    std::vector<double>& ResetOutputs();

    std::vector<double> domain;
    std::vector<double> range;
    int m;
    int n;

  private:
    std::vector<double> outputs;
};

// Maps x from [from0, from1] onto [to0, to1]; an empty source interval gives to0.
[[nodiscard]] double Interpolate(double x, double from0, double from1, double to0, double to1);

} // namespace Vantrel::QST
