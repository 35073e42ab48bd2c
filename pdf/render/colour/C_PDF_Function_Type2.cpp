/*
 * Loads and evaluates exponential functions, which blend from one set of values to another by a
 * power of the first input. Make fills in defaults for absent entries and refuses unusable ones,
 * and the constructor fixes the output count, so Evaluate can index both arrays without checks.
 */
#include "pdf/render/colour/C_PDF_Function_Type2.h"

#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/colour/PdfFunctionValues.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

std::unique_ptr<C_PDF_Function_Type2>
C_PDF_Function_Type2::Make(const S_PDF_Object& dictionary, const S_PDF_FunctionContext& context) {
    std::optional<std::vector<double>> domain = ReadPairs(dictionary, "Domain", context);
    const std::optional<double> exponent = ReadNumber(dictionary.Lookup("N"), context.resolver);
    if (!domain || !exponent) {
        return nullptr;
    }
    // Range is optional: an absent or unusable one leaves the vector empty, and ClipToRange then
    // changes nothing.
    std::vector<double> range =
        ReadPairs(dictionary, "Range", context).value_or(std::vector<double>{});
    const auto maxCount = static_cast<std::size_t>(context.limits.maxFunctionComponents);
    std::vector<double> c0{0.0};
    std::vector<double> c1{1.0};
    // A default survives only when its key is absent; an entry that is present but unreadable or
    // empty refuses the whole function.
    for (auto [key, target] : {std::pair{"C0", &c0}, std::pair{"C1", &c1}}) {
        const S_PDF_Object* value = dictionary.Lookup(key);
        if (value == nullptr) {
            continue;
        }
        std::optional<std::vector<double>> read =
            ReadNumberArray(value, context.resolver, maxCount);
        if (!read || read->empty()) {
            return nullptr;
        }
        *target = std::move(*read);
    }
    return std::make_unique<C_PDF_Function_Type2>(MadeTag{}, std::move(*domain), std::move(range),
                                                  std::move(c0), std::move(c1), *exponent);
}

// The base is initialised before the members, so both sizes are read while the parameters still
// hold their arrays.
C_PDF_Function_Type2::C_PDF_Function_Type2(MadeTag,
                                           std::vector<double> domain,
                                           std::vector<double> range,
                                           std::vector<double> c0,
                                           std::vector<double> c1,
                                           double exponent)
    : C_PDF_Function(
          std::move(domain), std::move(range), static_cast<int>(std::min(c0.size(), c1.size()))),
      c0(std::move(c0)), c1(std::move(c1)), exponent(exponent) {}

int C_PDF_Function_Type2::Evaluate(std::span<const double> inputs) {
    const double x = Input(inputs, 0);
    const double power = std::pow(x, exponent);
    std::vector<double>& out = ResetOutputs();
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // With C0 0.2, C1 1, N 2 and input 0.5, the power is 0.25 and the output 0.2 + 0.25 * 0.8
        // = 0.4.
        out[k] = ClipToRange(c0[k] + power * (c1[k] - c0[k]), i);
    }
    return n;
}

} // namespace Vantrel::QST
