#pragma once

#include "frontend/options/CCreationOptions.h"

#include <optional>
#include <string>
#include <vector>

// The creation options in the registry, below an open options key: each value named as its
// option (the "Document" sub-key holds the document information and "PDFVersion"), integers
// and flags as REG_DWORD, texts as REG_SZ, lengths and angles as REG_SZ decimal text
// (millimetres, degrees; written and read without the locale). The watermarks are the
// sub-keys "Watermarks\0", "Watermarks\1", ... with "Watermarks" holding "Count". Passwords
// are never written. Values written by other processes are outside input: a wrong type, a
// number out of range or an unreadable text keeps the value the object had.
namespace Vantrel::KRD {

[[nodiscard]] CError LoadOptionValues(Platform::HKEY key,
                                      OptionValues& values,
                                      std::vector<OptionValues>& watermarks,
                                      std::int32_t maxWatermarks,
                                      std::int32_t& selected);

[[nodiscard]] CError SaveOptionValues(Platform::HKEY key,
                                      const OptionValues& values,
                                      const std::vector<OptionValues>& watermarks);

// Decimal text of a length or angle ("210", "148.5", "-0.25"), the shortest that reads back
// the same number; and its reverse (nullopt for anything but a plain finite decimal).
[[nodiscard]] std::u16string FormatDecimal(double value);
[[nodiscard]] std::optional<double> ParseDecimal(std::u16string_view text);

} // namespace Vantrel::KRD
