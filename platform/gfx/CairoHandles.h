#pragma once

// Owning handles for Cairo objects. Private to this folder: only its .cpp files include it, so
// Cairo never reaches the layer's public headers.

#include "platform/gfx/CairoLibrary.h"

#include <memory>

namespace Vantrel::Platform::Gfx {

struct SurfaceDestroy {
    void operator()(cairo_surface_t* s) const noexcept { Cairo().surfaceDestroy(s); }
};
struct ContextDestroy {
    void operator()(cairo_t* cr) const noexcept { Cairo().destroy(cr); }
};
struct PatternDestroy {
    void operator()(cairo_pattern_t* p) const noexcept { Cairo().patternDestroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
using Context = std::unique_ptr<cairo_t, ContextDestroy>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDestroy>;

} // namespace Vantrel::Platform::Gfx
