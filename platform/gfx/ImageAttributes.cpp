/*
 * Recolours single pixels through an optional 5x5 matrix. Elements are checked once, when the
 * matrix is set, so Apply doesn't test them again for each pixel.
 */
#include "platform/gfx/ImageAttributes.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::Platform::Gfx {

Status ImageAttributes::SetColorMatrix(const ColorMatrix& m) {
    for (const auto& row : m) {
        for (float v : row) {
            if (!std::isfinite(v)) {
                return status.Keep(Status::InvalidParameter);
            }
        }
    }
    matrix = m;
    return Status::Ok;
}

Argb ImageAttributes::Apply(Argb pixel) const {
    if (!matrix) {
        return pixel;
    }
    // The constant fifth input makes row 4 an offset: 0.5 there adds half the channel range.
    const float in[5] = {RedOf(pixel) / 255.0f, GreenOf(pixel) / 255.0f, BlueOf(pixel) / 255.0f,
                         AlphaOf(pixel) / 255.0f, 1.0f};
    std::uint8_t out[4];
    for (int j = 0; j < 4; ++j) {
        float v = 0;
        for (int i = 0; i < 5; ++i) {
            v += in[i] * (*matrix)[i][j];
        }
        // Clamping first keeps the cast in range; 0.5 gives 127.5, stored as 128.
        out[j] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    return MakeArgb(out[3], out[0], out[1], out[2]);
}

} // namespace Vantrel::Platform::Gfx
