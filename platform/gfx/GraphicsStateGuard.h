#pragma once

#include "platform/gfx/Graphics.h"

namespace Vantrel::Platform::Gfx {

// Restores a Graphics' transform, clip and modes when the scope ends, however it ends.
class GraphicsStateGuard {
  public:
    explicit GraphicsStateGuard(Graphics& g) : graphics(g), state(g.Save()) {}
    ~GraphicsStateGuard() { graphics.Restore(state); }
    GraphicsStateGuard(const GraphicsStateGuard&) = delete;
    GraphicsStateGuard& operator=(const GraphicsStateGuard&) = delete;

  private:
    Graphics& graphics;
    GraphicsState state;
};

} // namespace Vantrel::Platform::Gfx
