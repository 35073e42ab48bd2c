#include "frontend/options/PaperSizes.h"

#include <array>

namespace Vantrel::KRD {

namespace {

// Millimetres, portrait; 11x17 and Ledger are the same sheet turned.
constexpr std::array<S_PaperSize, 4> kUsSizes = {
    {{279.4, 431.8}, {431.8, 279.4}, {215.9, 355.6}, {215.9, 279.4}}};
// Arch E, D, C, B, A.
constexpr std::array<S_PaperSize, 5> kArchSizes = {
    {{914.4, 1219.2}, {609.6, 914.4}, {457.2, 609.6}, {304.8, 457.2}, {228.6, 304.8}}};
// ISO 216 and ISO 269, sizes 0 to 10 (the short side of size n is the long side of n + 1).
constexpr std::array<double, 12> kIsoA = {1189, 841, 594, 420, 297, 210, 148, 105, 74, 52, 37, 26};
constexpr std::array<double, 12> kIsoB = {1414, 1000, 707, 500, 353, 250, 176, 125, 88, 62, 44, 31};
constexpr std::array<double, 12> kIsoC = {1297, 917, 648, 458, 324, 229, 162, 114, 81, 57, 40, 28};

S_PaperSize Iso(const std::array<double, 12>& series, std::int32_t size) {
    const auto n = static_cast<std::size_t>(size);
    return {series[n + 1], series[n]};
}

} // namespace

std::optional<S_PaperSize> PaperSizeOfCode(std::int32_t code) {
    if (code >= 1 && code <= 4) {
        return kUsSizes[static_cast<std::size_t>(code - 1)];
    }
    if (code >= 100 && code <= 104) {
        return kArchSizes[static_cast<std::size_t>(code - 100)];
    }
    const std::int32_t size = code % 100;
    if (code < 200 || code > 410 || size > 10) {
        return std::nullopt;
    }
    switch (code / 100) {
    case 2:
        return Iso(kIsoA, size);
    case 3:
        return Iso(kIsoB, size);
    default:
        return Iso(kIsoC, size);
    }
}

bool IsPageSizeCode(std::int32_t code) {
    return code == 0 || PaperSizeOfCode(code).has_value();
}

} // namespace Vantrel::KRD
