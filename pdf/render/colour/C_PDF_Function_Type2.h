#pragma once

#include "pdf/render/colour/C_PDF_Function.h"

namespace Vantrel::QST {

// Exponential function: output i = C0[i] + x^N (C1[i] - C0[i]) for the first input x, clipped
// to the Domain (as the file format and other readers do, so a negative x never meets a
// fractional N). C0 defaults to [0], C1 to [1]; with arrays of different lengths the shorter
// one sets the output count. One thread.
class C_PDF_Function_Type2 final : public C_PDF_Function {
  public:
    [[nodiscard]] static std::unique_ptr<C_PDF_Function_Type2>
    Make(const S_PDF_Object& dictionary, const S_PDF_FunctionContext& context);

    [[nodiscard]] int Evaluate(std::span<const double> inputs) override;

  private:
    struct MadeTag {};

  public:
    C_PDF_Function_Type2(MadeTag,
                         std::vector<double> domain,
                         std::vector<double> range,
                         std::vector<double> c0,
                         std::vector<double> c1,
                         double exponent);

  private:
    std::vector<double> c0;
    std::vector<double> c1;
    double exponent;
};

} // namespace Vantrel::QST
