#include "convert/layout/C_NumberCompactor.h"

#include <algorithm>

namespace Vantrel::QST {

C_NumberCompactor::C_NumberCompactor(std::int32_t highest, std::size_t uses) : highest(highest) {
    used.reserve(uses);
}

void C_NumberCompactor::MarkUsed(std::int32_t number) {
    if (number >= 1 && number <= highest) {
        used.push_back(number);
        sorted = false;
    }
}

std::int32_t C_NumberCompactor::Compacted(std::int32_t number) {
    if (number < 1 || number > highest) {
        return number;
    }
    if (!sorted) {
        unique = used;
        std::sort(unique.begin(), unique.end());
        unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
        sorted = true;
    }
    // Used numbers up to and including it: its new number. An unused number keeps the count of
    // used numbers below it plus one, as lowering it by the unused ones below it gives.
    const auto below = std::lower_bound(unique.begin(), unique.end(), number) - unique.begin();
    const std::int32_t unusedBelow = number - 1 - static_cast<std::int32_t>(below);
    return number - unusedBelow;
}

} // namespace Vantrel::QST
