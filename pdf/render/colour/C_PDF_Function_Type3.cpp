/*
 * Joins several one-input functions into one by splitting the Domain at the Bounds and handing
 * each input to the function of its segment. Make loads the parts first, recursing through
 * C_PDF_Function::Load for nested functions, and then checks that the other arrays fit their
 * number. Evaluation finds the segment, maps the input into that part's Encode interval, and
 * copies the part's outputs into its own. Depth and the chain of object numbers bound the
 * recursion while loading.
 */
#include "pdf/render/colour/C_PDF_Function_Type3.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/colour/PdfFunctionValues.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

std::unique_ptr<C_PDF_Function> LoadSubFunction(const S_PDF_Object& element,
                                                const S_PDF_FunctionContext& context,
                                                int depth,
                                                std::vector<std::int32_t>& chain) {
    if (!element.Is(PdfType::Reference)) {
        return C_PDF_Function::Load(element, context, depth, chain);
    }
    // The chain is searched before the reference is resolved or loaded, so a cycle ends here and
    // not in endless recursion.
    if (std::find(chain.begin(), chain.end(), element.objectNumber) != chain.end()) {
        context.resolver.Warnings().Add("stitching function includes itself");
        return nullptr;
    }
    const std::unique_ptr<S_PDF_Object> resolved = context.resolver.Resolve(&element);
    // The number stays on the chain only while this part loads, and it is removed on failure too.
    // The chain is therefore the path down to here, not a list of everything seen: [9 0 R 9 0 R]
    // loads object 9 twice, while an object 9 that lists itself is refused.
    chain.push_back(element.objectNumber);
    std::unique_ptr<C_PDF_Function> function =
        C_PDF_Function::Load(*resolved, context, depth, chain);
    chain.pop_back();
    return function;
}

std::optional<std::vector<std::unique_ptr<C_PDF_Function>>>
LoadSubFunctions(const S_PDF_Object& dictionary,
                 const S_PDF_FunctionContext& context,
                 int depth,
                 std::vector<std::int32_t>& chain) {
    const S_PDF_Object* value = dictionary.Lookup("Functions");
    // Owns the resolved array while value and element point into it, so it has to outlive the
    // loop.
    std::unique_ptr<S_PDF_Object> resolved;
    if (value != nullptr && value->Is(PdfType::Reference)) {
        resolved = context.resolver.Resolve(value);
        value = resolved.get();
    }
    if (value == nullptr || !value->Is(PdfType::Array)) {
        return std::nullopt;
    }
    std::vector<std::unique_ptr<C_PDF_Function>> functions;
    for (const S_PDF_Object* element = value->firstChild.get(); element != nullptr;
         element = element->next.get()) {
        // Checked before a part is loaded, so exactly maxStitchedFunctions parts are accepted and
        // the work stops at the next one.
        if (functions.size() >= static_cast<std::size_t>(context.limits.maxStitchedFunctions)) {
            context.resolver.Warnings().Add("stitching function with too many parts");
            return std::nullopt;
        }
        std::unique_ptr<C_PDF_Function> function = LoadSubFunction(*element, context, depth, chain);
        // One unusable part refuses the whole function, since a gap would shift the later parts
        // against their Bounds and Encode values.
        if (!function) {
            return std::nullopt;
        }
        functions.push_back(std::move(function));
    }
    // At least one part is required: the constructor takes the output count from the first.
    if (functions.empty()) {
        return std::nullopt;
    }
    return functions;
}

} // namespace

std::unique_ptr<C_PDF_Function_Type3>
C_PDF_Function_Type3::Make(const S_PDF_Object& dictionary,
                           const S_PDF_FunctionContext& context,
                           int depth,
                           std::vector<std::int32_t>& chain) {
    // The outermost function has depth 0 and its parts depth 1, so a limit of 3 would allow
    // stitching functions at depths 0, 1 and 2.
    if (depth >= context.limits.maxFunctionNesting) {
        context.resolver.Warnings().Add("stitching functions nested too deeply");
        return nullptr;
    }
    std::optional<std::vector<double>> domain = ReadPairs(dictionary, "Domain", context);
    // Exactly one Domain pair means exactly one input, as SegmentOf compares a single number.
    if (!domain || domain->size() != 2) {
        return nullptr;
    }
    std::optional<std::vector<std::unique_ptr<C_PDF_Function>>> functions =
        LoadSubFunctions(dictionary, context, depth + 1, chain);
    if (!functions) {
        return nullptr;
    }
    // With k parts there must be k - 1 Bounds and 2k Encode values: 3 parts need 2 and 6. A single
    // part has no inner boundary, so its Bounds may be absent.
    const std::size_t k = functions->size();
    const S_PDF_Object* boundsValue = dictionary.Lookup("Bounds");
    std::optional<std::vector<double>> bounds =
        boundsValue == nullptr && k == 1 ? std::vector<double>{}
                                         : ReadNumberArray(boundsValue, context.resolver, k);
    std::optional<std::vector<double>> encode =
        ReadNumberArray(dictionary.Lookup("Encode"), context.resolver, 2 * k);
    // SegmentOf and EvaluateSegment index by these sizes without checks. Bounds must ascend so
    // that segments do not overlap; equal neighbours are allowed.
    if (!bounds || bounds->size() != k - 1 || !encode || encode->size() != 2 * k ||
        !std::is_sorted(bounds->begin(), bounds->end())) {
        return nullptr;
    }
    std::vector<double> range =
        ReadPairs(dictionary, "Range", context).value_or(std::vector<double>{});
    return std::make_unique<C_PDF_Function_Type3>(MadeTag{}, std::move(*domain), std::move(range),
                                                  std::move(*bounds), std::move(*encode),
                                                  std::move(*functions));
}

// The base is initialised first, so front() is read before the vector moves into the member.
C_PDF_Function_Type3::C_PDF_Function_Type3(MadeTag,
                                           std::vector<double> domain,
                                           std::vector<double> range,
                                           std::vector<double> bounds,
                                           std::vector<double> encode,
                                           std::vector<std::unique_ptr<C_PDF_Function>> functions)
    : C_PDF_Function(std::move(domain), std::move(range), functions.front()->OutputCount()),
      bounds(std::move(bounds)), encode(std::move(encode)), functions(std::move(functions)) {}

// Segments include their lower end but not their upper one, except the last, which includes both.
// With Domain [0 1] and Bounds [0.25 0.75], 0.25 belongs to segment 1, 1 to segment 2, and 1.2 to
// none. An inner segment between two equal Bounds is empty and never chosen. NaN fails every
// comparison and gives -1.
int C_PDF_Function_Type3::SegmentOf(double x) const {
    const int k = static_cast<int>(functions.size());
    for (int i = 0; i < k; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const double lo = i == 0 ? domain[0] : bounds[at - 1];
        const double hi = i == k - 1 ? domain[1] : bounds[at];
        if ((lo <= x && x < hi) || (i == k - 1 && x == hi)) {
            return i;
        }
    }
    return -1;
}

int C_PDF_Function_Type3::Evaluate(std::span<const double> inputs) {
    return EvaluateSegment(inputs, false);
}

int C_PDF_Function_Type3::EvaluateSmooth(std::span<const double> inputs) {
    return EvaluateSegment(inputs, true);
}

int C_PDF_Function_Type3::EvaluateSegment(std::span<const double> inputs, bool smooth) {
    // The input is taken as it stands, not through Input, which would clip it to the Domain and
    // hide that it lies outside.
    const double x = inputs.empty() ? 0.0 : inputs.front();
    const int segment = SegmentOf(x);
    if (segment < 0) {
        return -1;
    }
    const auto i = static_cast<std::size_t>(segment);
    // These ends must be worked out as in SegmentOf, or the input would be mapped from the wrong
    // interval.
    const double lo = i == 0 ? domain[0] : bounds[i - 1];
    const double hi = i + 1 == functions.size() ? domain[1] : bounds[i];
    // For segment [0.25 0.75], input 0.375 lies a quarter of the way in; an Encode pair of [1 0]
    // runs backwards and gives 0.75.
    const double encoded = Interpolate(x, lo, hi, encode[2 * i], encode[2 * i + 1]);
    C_PDF_Function& sub = *functions[i];
    const std::span<const double> subInputs(&encoded, 1);
    const int given = smooth ? sub.EvaluateSmooth(subInputs) : sub.Evaluate(subInputs);
    // A part that cannot be evaluated makes the whole function fail, before this function's
    // outputs are touched.
    if (given < 0) {
        return -1;
    }
    std::vector<double>& out = ResetOutputs();
    const std::span<const double> subOutputs = sub.Outputs();
    // The parts may differ in output count. If the first gives 3 and this one gives 1, the other
    // two stay at the zeros from ResetOutputs; outputs beyond n are ignored. The part writes to
    // its own vector, so the reset does not disturb what is copied here.
    for (int k = 0; k < n && k < given; ++k) {
        out[static_cast<std::size_t>(k)] = ClipToRange(subOutputs[static_cast<std::size_t>(k)], k);
    }
    return n;
}

} // namespace Vantrel::QST
