#pragma once

#include "platform/gfx/DeviceContext.h"

#include <utility>

namespace Vantrel::QST {

// The device context the draw family draws on (the family names it by this one name): the
// graphics layer's context under that name, so a page can be drawn on pixels or captured only.
// One thread, like the context it is.
class DeviceContext : public Vantrel::Platform::Gfx::DeviceContext {
  public:
    explicit DeviceContext(Vantrel::Platform::Gfx::DeviceContext target)
        : Vantrel::Platform::Gfx::DeviceContext(std::move(target)) {}
};

} // namespace Vantrel::QST
