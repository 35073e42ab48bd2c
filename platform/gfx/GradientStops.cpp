/*
 * Builds the stop list while checking it, so a refusal inside the loop leaves `out` with the stops
 * accepted so far.
 */
#include "platform/gfx/GradientStops.h"

namespace Vantrel::Platform::Gfx {

bool ValidStops(std::span<const Argb> colours,
                std::span<const float> positions,
                std::vector<GradientStop>& out) {
    if (colours.size() < 2 || colours.size() != positions.size() || positions.front() != 0.0f ||
        positions.back() != 1.0f) {
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Negated so that NaN, which fails both comparisons, is refused; equal neighbours pass.
        if (!(positions[i] >= 0.0f && positions[i] <= 1.0f) ||
            (i > 0 && positions[i] < positions[i - 1])) {
            return false;
        }
        out.push_back({positions[i], colours[i]});
    }
    return true;
}

} // namespace Vantrel::Platform::Gfx
