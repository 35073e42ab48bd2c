#pragma once

#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/colour/C_PDF_Function.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Vantrel::QST {

// The functions of one tint transform or shading, kept under a key of generation and object
// number ("0_12" for object 12 generation 0, "-1_-1" for a direct dictionary) in ascending key
// order, and evaluated into an output vector that stays valid until the next evaluation. Also
// keeps a resolved copy of the element before the function in a colour-space array (the
// alternate space of a Separation or DeviceN). Owned by a colour space or shading; borrows the
// context. One thread. Throws only bad_alloc.
class C_PDF_FunctionSet {
  public:
    explicit C_PDF_FunctionSet(const S_PDF_FunctionContext& context) : context(context) {}

    // `element` is the array element after which the function stands (the alternate space of
    // a Separation array). Elements that resolve to no dictionary are stepped over, so an
    // alternate given as a reference to an array still finds its function. False, keeping
    // nothing, when no usable function follows. A key already present keeps its first function.
    [[nodiscard]] bool Load(const S_PDF_Object& element);

    // A function value as it stands in a dictionary (a shading's Function): false when it is
    // not a usable function. No alternate is kept.
    [[nodiscard]] bool LoadValue(const S_PDF_Object* value);

    // The function (generation, object number), or the first one for (-1, -1). Without such a
    // function the inputs are passed through, up to the first negative one and at most four.
    // Gives the output count; a function that cannot evaluate gives 0.
    int
    Evaluate(std::int32_t generation, std::int32_t objectNumber, std::span<const double> inputs);

    // The tint transform of a Separation or DeviceN space: the first function (or the
    // pass-through when there is none) on the tints. Gives the output count.
    int EvaluateTint(std::span<const double> inputs) { return Evaluate(-1, -1, inputs); }

    // The first function evaluated smoothly (sampled functions blend between grid points), for
    // sampling it into a continuous ramp; as Evaluate(-1, -1, inputs) otherwise.
    int EvaluateSmooth(std::span<const double> inputs);

    // Generation and object number of the first key; empty for an empty set.
    [[nodiscard]] std::optional<std::pair<std::int32_t, std::int32_t>> GetFirstKey() const;

    [[nodiscard]] std::span<const double> Outputs() const { return outputs; }
    [[nodiscard]] const S_PDF_Object* Alternate() const { return alternate.get(); }
    [[nodiscard]] bool Empty() const { return functions.empty(); }

  private:
    [[nodiscard]] bool Keep(const S_PDF_Object& resolved);
    void PassThrough(std::span<const double> inputs);
    int EvaluateFound(std::map<std::string, std::unique_ptr<C_PDF_Function>>::iterator found,
                      std::span<const double> inputs,
                      bool smooth);

    S_PDF_FunctionContext context;
    std::unique_ptr<S_PDF_Object> alternate;
    std::map<std::string, std::unique_ptr<C_PDF_Function>> functions;
    std::vector<double> outputs;
};

// "generation_number" in decimal.
[[nodiscard]] std::string FunctionKey(std::int32_t generation, std::int32_t objectNumber);

} // namespace Vantrel::QST
