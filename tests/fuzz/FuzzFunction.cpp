// Loads a PDF function from arbitrary objects and evaluates it, as a shading or a Separation's
// tint transform does: sampled (Type 0), exponential (Type 2), stitching (Type 3) and
// PostScript calculator (Type 4) functions, with their streams decoded through the reader, and
// references between the objects (a stitching function's parts, one that includes itself).
// The input is a list of objects (see FuzzObjects.h) numbered from 3; object 3 is the function.
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/render/colour/C_PDF_FunctionSet.h"
#include "pdf/render/colour/testing/ColourTestDocument.h"
#include "tests/fuzz/FuzzObjects.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <vector>

namespace {

// Objects of one input: a function with a few parts or sampled streams.
constexpr std::size_t kMaxObjects = 16;

// Inputs that shadings and tint transforms hand over: inside and at the ends of the usual
// domain, outside it, huge and not finite (an operand the content stream gave as such).
constexpr std::array<double, 9> kProbes = {
    0.0, 0.25, 0.5, 1.0, -1.0, 7.5, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN()};

// False when the reader refuses the file as a whole.
bool Open(Vantrel::Testing::ColourTestDocument& document) {
    try {
        (void)document.Open();
        return true;
    } catch (const Vantrel::QST::C_PDF_Exception&) {
        return false;
    } catch (const std::runtime_error&) {
        return false; // the fixture's "did not open"
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Vantrel::QST;
    try {
        Vantrel::Testing::ColourTestDocument document;
        for (const std::string_view part :
             Vantrel::Fuzz::SplitParts(std::span<const std::uint8_t>(data, size), kMaxObjects)) {
            (void)Vantrel::Fuzz::AddPart(document.Builder(), part);
        }
        document.readerLimits.maxDecodedBytesPerStream = std::int64_t{64} << 20;
        if (!Open(document)) {
            return 0;
        }
        C_PDF_FunctionSet functions(document.Context());
        const auto reference = document.Parse("3 0 R");
        if (!functions.LoadValue(reference.get())) {
            return 0;
        }
        std::vector<double> inputs(32);
        for (std::size_t i = 0; i < kProbes.size(); ++i) {
            // All inputs at one probe, then each input at its own.
            std::fill(inputs.begin(), inputs.end(), kProbes[i]);
            (void)functions.EvaluateTint(inputs);
            for (std::size_t j = 0; j < inputs.size(); ++j) {
                inputs[j] = kProbes[(i + j) % kProbes.size()];
            }
            (void)functions.EvaluateTint(inputs);
        }
    } catch (const C_PDF_Exception&) {
        // A clean refusal is a correct answer for hostile input.
    }
    return 0;
}
