#pragma once

#include <cstdint>
#include <optional>

// The named page sizes of the creation options by their stored code (0 is a custom size):
// 1-4 the US sizes, 100-104 the architectural sizes E to A, 200-210 ISO A0 to A10, 300-310 ISO
// B0 to B10, 400-410 ISO C0 to C10. Immutable data.
namespace Vantrel::KRD {

struct S_PaperSize {
    double widthMm;
    double heightMm;
};

// The portrait size of a named code; nullopt for 0 and for numbers that name no size.
[[nodiscard]] std::optional<S_PaperSize> PaperSizeOfCode(std::int32_t code);

// Whether the number is a stored page-size code (0 included).
[[nodiscard]] bool IsPageSizeCode(std::int32_t code);

} // namespace Vantrel::KRD
