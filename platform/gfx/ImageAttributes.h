#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/LastStatus.h"

#include <array>
#include <optional>

namespace Vantrel::Platform::Gfx {

// Row-vector colour matrix: [r g b a 1] x M with components from 0 to 1, not premultiplied.
using ColorMatrix = std::array<std::array<float, 5>, 5>;

[[nodiscard]] constexpr ColorMatrix IdentityColorMatrix(float alphaScale = 1.0f) {
    ColorMatrix m{};
    for (int i = 0; i < 5; ++i) {
        m[i][i] = 1.0f;
    }
    m[3][3] = alphaScale;
    return m;
}

// How pictures are recoloured when they are drawn: an optional colour matrix (the drawing code
// uses the identity with an alpha scale for constant opacity). Value type, one thread.
class ImageAttributes {
  public:
    // InvalidParameter (unchanged) when an element is not finite.
    Status SetColorMatrix(const ColorMatrix& m);
    void ClearColorMatrix() { matrix.reset(); }
    void Reset() { matrix.reset(); }
    [[nodiscard]] bool HasColorMatrix() const { return matrix.has_value(); }
    // The pixel after the colour matrix, clamped to 0..255 per channel.
    [[nodiscard]] Argb Apply(Argb pixel) const;
    [[nodiscard]] Status GetLastStatus() const { return status.Take(); }

  private:
    std::optional<ColorMatrix> matrix;
    LastStatus status;
};

} // namespace Vantrel::Platform::Gfx
