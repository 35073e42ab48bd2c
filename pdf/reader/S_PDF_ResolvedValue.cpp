/*
 * Follows a parsed value through its reference and reads numbers from the result. Direct values
 * are borrowed, while references go to the resolver and the node it returns is adopted; both
 * number readers start from that same step, so they treat the two alike. A borrowed result is
 * valid only as long as its container.
 */
#include "pdf/reader/S_PDF_ResolvedValue.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"

#include <cmath>

namespace Vantrel::QST {
namespace {

// Lies below 2^63, about 9.22e18, so a double under it fits the integer type.
constexpr double kInt64Bound = 9.0e18;

bool IsNothing(const S_PDF_Object* node) {
    return node == nullptr || node->Is(PdfType::Null) || node->Is(PdfType::None);
}

} // namespace

S_PDF_ResolvedValue S_PDF_ResolvedValue::Of(const S_PDF_Object* value,
                                            C_PDF_ObjectResolver& resolver) {
    if (IsNothing(value)) {
        return {};
    }
    if (!value->Is(PdfType::Reference)) {
        return {nullptr, value};
    }
    return Adopt(resolver.Resolve(value));
}

S_PDF_ResolvedValue S_PDF_ResolvedValue::Adopt(std::unique_ptr<S_PDF_Object> node) {
    if (IsNothing(node.get())) {
        return {};
    }
    S_PDF_ResolvedValue result;
    // Taken before the move, which empties `node`; the object itself stays where it is.
    result.value = node.get();
    result.owned = std::move(node);
    return result;
}

const S_PDF_Object* S_PDF_ResolvedValue::Element(std::size_t index) const {
    if (!Is(PdfType::Array)) {
        return nullptr;
    }
    const S_PDF_Object* element = value->firstChild.get();
    // Walks from the first element on each call, so the cost grows with the index.
    for (std::size_t i = 0; element != nullptr && i < index; ++i) {
        element = element->next.get();
    }
    return element;
}

std::optional<std::int64_t> ReadInteger(const S_PDF_Object* value, C_PDF_ObjectResolver& resolver) {
    const auto resolved = S_PDF_ResolvedValue::Of(value, resolver);
    if (!resolved.Is(PdfType::Number)) {
        return std::nullopt;
    }
    if (const auto whole = resolved.value->GetInteger()) {
        return whole;
    }
    // Some writers spell flags as reals ("4096.0"); the whole part is what they meant.
    const double number = resolved.value->GetNumber();
    // Must come before the cast, which is undefined for a double out of range.
    if (!std::isfinite(number) || std::fabs(number) >= kInt64Bound) {
        return std::nullopt;
    }
    // Drops the fraction toward zero: "-3.75" gives -3.
    return static_cast<std::int64_t>(number);
}

double ReadNumber(const S_PDF_Object* value, C_PDF_ObjectResolver& resolver, double fallback) {
    const auto resolved = S_PDF_ResolvedValue::Of(value, resolver);
    return resolved.Is(PdfType::Number) ? resolved.value->GetNumber() : fallback;
}

} // namespace Vantrel::QST
