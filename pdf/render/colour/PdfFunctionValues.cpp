/*
 * Turns parsed PDF objects into plain doubles, following a reference at the value itself and at an
 * array's elements. Both entry points end in NumberOf, so a lone number and an array element are
 * accepted under the same rule. Failure is an empty optional, while an array without elements
 * gives an empty vector.
 */
#include "pdf/render/colour/PdfFunctionValues.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Object.h"

#include <memory>

namespace Vantrel::QST {

namespace {

std::optional<double> NumberOf(const S_PDF_Object& node, C_PDF_ObjectResolver& resolver) {
    if (node.Is(PdfType::Number)) {
        return node.GetNumber();
    }
    if (!node.Is(PdfType::Reference)) {
        return std::nullopt;
    }
    const std::unique_ptr<S_PDF_Object> resolved = resolver.Resolve(&node);
    if (!resolved || !resolved->Is(PdfType::Number)) {
        return std::nullopt;
    }
    return resolved->GetNumber();
}

} // namespace

std::optional<std::vector<double>>
ReadNumberArray(const S_PDF_Object* value, C_PDF_ObjectResolver& resolver, std::size_t maxCount) {
    if (value == nullptr) {
        return std::nullopt;
    }
    // Declared outside the branch because value may point into it, and the loop below still walks
    // its children.
    std::unique_ptr<S_PDF_Object> resolved;
    if (value->Is(PdfType::Reference)) {
        resolved = resolver.Resolve(value);
        value = resolved.get();
    }
    if (value == nullptr || !value->Is(PdfType::Array)) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    for (const S_PDF_Object* element = value->firstChild.get(); element != nullptr;
         element = element->next.get()) {
        // Tested before the append, so exactly maxCount elements pass and one more refuses the
        // whole array instead of cutting it short.
        if (numbers.size() >= maxCount) {
            return std::nullopt;
        }
        const std::optional<double> number = NumberOf(*element, resolver);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

std::optional<double> ReadNumber(const S_PDF_Object* value, C_PDF_ObjectResolver& resolver) {
    if (value == nullptr) {
        return std::nullopt;
    }
    return NumberOf(*value, resolver);
}

} // namespace Vantrel::QST
