/*
 * Holds what the PDF function types share: choosing and building the concrete type, reading its
 * interval arrays, and clipping values on the way in and out. Load is the entry point; it
 * dispatches on FunctionType and records a warning whenever it returns null. The domain fixes the
 * number of inputs, and the output buffer is a member that is reused between evaluations.
 */
#include "pdf/render/colour/C_PDF_Function.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/colour/C_PDF_Function_Type0.h"
#include "pdf/render/colour/C_PDF_Function_Type2.h"
#include "pdf/render/colour/C_PDF_Function_Type3.h"
#include "pdf/render/colour/C_PDF_Function_Type4.h"
#include "pdf/render/colour/PdfFunctionValues.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// The type is compared as text, not as a numeric value. Only type 3 receives the depth and the
// chain.
std::unique_ptr<C_PDF_Function> Make(std::string_view type,
                                     const S_PDF_Object& object,
                                     const S_PDF_FunctionContext& context,
                                     int depth,
                                     std::vector<std::int32_t>& chain) {
    if (type == "0") {
        return C_PDF_Function_Type0::Make(object, context);
    }
    if (type == "2") {
        return C_PDF_Function_Type2::Make(object, context);
    }
    if (type == "3") {
        return C_PDF_Function_Type3::Make(object, context, depth, chain);
    }
    if (type == "4") {
        return C_PDF_Function_Type4::Make(object, context);
    }
    return nullptr;
}

} // namespace

std::unique_ptr<C_PDF_Function> C_PDF_Function::Load(const S_PDF_Object& object,
                                                     const S_PDF_FunctionContext& context,
                                                     int depth,
                                                     std::vector<std::int32_t>& chain) {
    const S_PDF_Object* type = object.Lookup("FunctionType");
    if (type == nullptr || !type->Is(PdfType::Number)) {
        context.resolver.Warnings().Add("function without a FunctionType ignored");
        return nullptr;
    }
    std::unique_ptr<C_PDF_Function> function = Make(type->Text(), object, context, depth, chain);
    if (!function) {
        context.resolver.Warnings().Add("unusable function of type " + std::string(type->Text()) +
                                        " ignored");
        return nullptr;
    }
    // The object's identity is stamped here, after construction, so the concrete types need not
    // set it.
    function->objectNumber = object.objectNumber;
    function->generation = object.generation;
    return function;
}

// The count is taken from this->domain because the parameter of that name has already been moved
// from. Members are initialised in declaration order, so domain must be declared before m. A
// domain of four numbers gives two inputs.
C_PDF_Function::C_PDF_Function(std::vector<double> domain, std::vector<double> range, int n)
    : domain(std::move(domain)), range(std::move(range)),
      m(static_cast<int>(this->domain.size() / 2)), n(n) {}

// A missing, empty or odd-length array gives nullopt, so a caller that gets a value can index it
// as low and high pairs. The order within a pair is not checked.
std::optional<std::vector<double>> C_PDF_Function::ReadPairs(const S_PDF_Object& dictionary,
                                                             std::string_view key,
                                                             const S_PDF_FunctionContext& context) {
    const auto maxCount = static_cast<std::size_t>(context.limits.maxFunctionComponents) * 2;
    std::optional<std::vector<double>> values =
        ReadNumberArray(dictionary.Lookup(key), context.resolver, maxCount);
    if (!values || values->empty() || values->size() % 2 != 0) {
        return std::nullopt;
    }
    return values;
}

// The index j must be below m, as the domain is read without a bounds check. A missing input
// counts as 0 and is then clipped, so with a domain of 1 to 5 it becomes 1.
double C_PDF_Function::Input(std::span<const double> inputs, int j) const {
    const auto index = static_cast<std::size_t>(j);
    const double x = index < inputs.size() ? inputs[index] : 0.0;
    const double lo = domain[2 * index];
    const double hi = domain[2 * index + 1];
    // NaN would pass through the min and max below, so it is mapped to the lower bound.
    if (std::isnan(x)) {
        return lo;
    }
    return std::min(std::max(x, lo), hi);
}

double C_PDF_Function::ClipToRange(double value, int k) const {
    const auto index = static_cast<std::size_t>(k);
    // Without a pair for this output the value is returned unclipped: a range of two numbers
    // covers k = 0 only.
    if (2 * index + 1 >= range.size()) {
        return value;
    }
    return std::min(std::max(value, range[2 * index]), range[2 * index + 1]);
}

// Returns the member itself, so the next call overwrites results still held by reference.
std::vector<double>& C_PDF_Function::ResetOutputs() {
    outputs.assign(static_cast<std::size_t>(n), 0.0);
    return outputs;
}

// Equal source bounds give to0 and avoid a division by zero. Nothing is clipped: mapping 0 to 1
// onto 10 to 20, an x of 0.25 gives 12.5 and an x of 2 gives 30.
double Interpolate(double x, double from0, double from1, double to0, double to1) {
    if (from1 == from0) {
        return to0;
    }
    return to0 + (x - from0) * (to1 - to0) / (from1 - from0);
}

} // namespace Vantrel::QST
