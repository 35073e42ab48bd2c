#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Object;

// Reading the number arrays and numbers of function and colour-space dictionaries. A value
// may be a reference, and so may each element. Stateless helpers; they throw only bad_alloc.

// The numbers of an array value; empty when the value is absent, no array, holds more than
// maxCount elements or an element that is no number.
[[nodiscard]] std::optional<std::vector<double>>
ReadNumberArray(const S_PDF_Object* value, C_PDF_ObjectResolver& resolver, std::size_t maxCount);

// A number value (resolved when a reference); empty when it is absent or no number.
[[nodiscard]] std::optional<double> ReadNumber(const S_PDF_Object* value,
                                               C_PDF_ObjectResolver& resolver);

} // namespace Vantrel::QST
