#pragma once

#include "pdf/reader/S_PDF_Object.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Vantrel::QST {

// A byte string that stands for one direct PDF value by its content: two values give equal
// strings exactly when they have the same kinds, numbers, payload bytes, array elements and
// dictionary entries in the same order. References are written as their numbers and not
// followed (equal numbers name the same object of the document), so what a value builds
// through the resolver is the same for both. Used to build one record for identical inline
// dictionaries of many pages. Empty when the value takes more than `maxBytes` or nests deeper
// than `maxDepth`: the caller then treats it as unique. Pure function; any thread.
[[nodiscard]] std::optional<std::string>
ValueFingerprint(const S_PDF_Object& value, std::size_t maxBytes, int maxDepth);

} // namespace Vantrel::QST
