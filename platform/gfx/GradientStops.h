#pragma once

#include "platform/gfx/Brush.h"

#include <span>
#include <vector>

namespace Vantrel::Platform::Gfx {

// Gradient stops from colours and positions: false for fewer than two, unequal counts,
// positions outside 0 to 1 or out of order, or a first position other than 0 or a last
// other than 1.
[[nodiscard]] bool ValidStops(std::span<const Argb> colours,
                              std::span<const float> positions,
                              std::vector<GradientStop>& out);

} // namespace Vantrel::Platform::Gfx
