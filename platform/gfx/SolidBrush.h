#pragma once

#include "platform/gfx/Brush.h"

namespace Vantrel::Platform::Gfx {

// One ARGB colour (not premultiplied). Value type, one thread.
class SolidBrush final : public Brush {
  public:
    explicit SolidBrush(Argb c) : colour(c) {}
    void SetColor(Argb c) { colour = c; }
    [[nodiscard]] Argb GetColor() const { return colour; }
    [[nodiscard]] BrushFill Describe() const override { return SolidFill{colour}; }

  private:
    Argb colour;
};

} // namespace Vantrel::Platform::Gfx
