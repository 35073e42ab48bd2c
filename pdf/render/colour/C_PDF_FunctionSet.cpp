/*
 * Collects functions under text keys and evaluates one of them, or passes the inputs straight
 * through, into a single shared output vector. Both ways of loading resolve their object first and
 * meet in Keep, which builds the function and stores it under the numbers it carries. Both ways of
 * evaluating meet in EvaluateFound, which clears the vector first, so results must be read or
 * copied before the next evaluation.
 */
#include "pdf/render/colour/C_PDF_FunctionSet.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Object.h"

#include <charconv>

namespace Vantrel::QST {

namespace {

bool HasEntries(const S_PDF_Object& object) {
    return object.Is(PdfType::Dictionary) || object.Is(PdfType::Stream);
}

// The whole text must be one number: empty text or trailing characters give nothing. A leading
// minus is accepted, which "-1_-1" needs.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Keys compare as text and '-' sorts before the digits, so a direct dictionary's "-1_-1" comes
// ahead of "0_12" and becomes the first function.
std::string FunctionKey(std::int32_t generation, std::int32_t objectNumber) {
    return std::to_string(generation) + "_" + std::to_string(objectNumber);
}

bool C_PDF_FunctionSet::Load(const S_PDF_Object& element) {
    const S_PDF_Object* before = &element;
    // Bounded by the array: every step moves one element on.
    while (before->next) {
        std::unique_ptr<S_PDF_Object> resolved = context.resolver.Resolve(before->next.get());
        // The first dictionary or stream ends the search, even when Keep then refuses it.
        if (HasEntries(*resolved)) {
            alternate = context.resolver.Resolve(before);
            return Keep(*resolved);
        }
        before = before->next.get();
    }
    return false;
}

bool C_PDF_FunctionSet::LoadValue(const S_PDF_Object* value) {
    if (value == nullptr) {
        return false;
    }
    const std::unique_ptr<S_PDF_Object> resolved = context.resolver.Resolve(value);
    return HasEntries(*resolved) && Keep(*resolved);
}

bool C_PDF_FunctionSet::Keep(const S_PDF_Object& resolved) {
    std::vector<std::int32_t> chain;
    // The chain starts with the function's own number, so a stitching function that lists itself
    // is caught at the first reference back.
    if (resolved.objectNumber >= 0) {
        chain.push_back(resolved.objectNumber);
    }
    std::unique_ptr<C_PDF_Function> function = C_PDF_Function::Load(resolved, context, 0, chain);
    if (!function) {
        return false;
    }
    // The key is built before try_emplace takes the pointer, as std::move is only a cast. With the
    // key already present the new function is dropped and the result is still true.
    functions.try_emplace(FunctionKey(function->generation, function->objectNumber),
                          std::move(function));
    return true;
}

// Appends to outputs, so it relies on EvaluateFound having cleared them.
void C_PDF_FunctionSet::PassThrough(std::span<const double> inputs) {
    for (const double input : inputs) {
        if (input < 0.0 || outputs.size() == 4) {
            break;
        }
        outputs.push_back(input);
    }
}

int C_PDF_FunctionSet::Evaluate(std::int32_t generation,
                                std::int32_t objectNumber,
                                std::span<const double> inputs) {
    // For an empty set begin() equals end(), so (-1, -1) leads to the pass-through as an unknown
    // key does.
    return EvaluateFound(generation == -1 && objectNumber == -1
                             ? functions.begin()
                             : functions.find(FunctionKey(generation, objectNumber)),
                         inputs, false);
}

int C_PDF_FunctionSet::EvaluateSmooth(std::span<const double> inputs) {
    return EvaluateFound(functions.begin(), inputs, true);
}

int C_PDF_FunctionSet::EvaluateFound(
    std::map<std::string, std::unique_ptr<C_PDF_Function>>::iterator found,
    std::span<const double> inputs,
    bool smooth) {
    outputs.clear();
    if (found == functions.end()) {
        PassThrough(inputs);
        return static_cast<int>(outputs.size());
    }
    C_PDF_Function& function = *found->second;
    const int given = smooth ? function.EvaluateSmooth(inputs) : function.Evaluate(inputs);
    if (given <= 0) {
        return 0;
    }
    const std::span<const double> result = function.Outputs();
    outputs.assign(result.begin(), result.begin() + given);
    return given;
}

std::optional<std::pair<std::int32_t, std::int32_t>> C_PDF_FunctionSet::GetFirstKey() const {
    if (functions.empty()) {
        return std::nullopt;
    }
    const std::string& key = functions.begin()->first;
    // A generation has at least one character, so the underscore cannot stand before index 1.
    const std::size_t underscore = key.find('_', 1);
    const std::optional<std::int32_t> generation =
        ParseInt(std::string_view(key).substr(0, underscore));
    const std::optional<std::int32_t> number =
        ParseInt(std::string_view(key).substr(underscore + 1));
    if (!generation || !number) {
        return std::nullopt;
    }
    return std::pair{*generation, *number};
}

} // namespace Vantrel::QST
