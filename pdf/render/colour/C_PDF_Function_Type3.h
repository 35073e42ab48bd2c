#pragma once

#include "pdf/render/colour/C_PDF_Function.h"

namespace Vantrel::QST {

// Stitching function: k one-input sub-functions over the segments of the Domain that Bounds
// cut, each input mapped onto its segment's Encode pair. Segment i covers [lo, hi) and the last
// one also its upper end; an input outside the Domain gives no outputs (-1). The sub-functions
// are owned here, in the order of the Functions array, so direct dictionaries stay apart.
// Loading checks the nesting depth and refuses a sub-function that includes itself. One thread.
class C_PDF_Function_Type3 final : public C_PDF_Function {
  public:
    [[nodiscard]] static std::unique_ptr<C_PDF_Function_Type3>
    Make(const S_PDF_Object& dictionary,
         const S_PDF_FunctionContext& context,
         int depth,
         std::vector<std::int32_t>& chain);

    [[nodiscard]] int Evaluate(std::span<const double> inputs) override;
    // Evaluates the segment's sub-function smoothly.
    [[nodiscard]] int EvaluateSmooth(std::span<const double> inputs) override;

  private:
    struct MadeTag {};

  public:
    C_PDF_Function_Type3(MadeTag,
                         std::vector<double> domain,
                         std::vector<double> range,
                         std::vector<double> bounds,
                         std::vector<double> encode,
                         std::vector<std::unique_ptr<C_PDF_Function>> functions);

  private:
    [[nodiscard]] int SegmentOf(double x) const;
    [[nodiscard]] int EvaluateSegment(std::span<const double> inputs, bool smooth);

    std::vector<double> bounds;
    std::vector<double> encode;
    std::vector<std::unique_ptr<C_PDF_Function>> functions;
};

} // namespace Vantrel::QST
