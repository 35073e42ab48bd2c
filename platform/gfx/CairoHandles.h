#pragma once

// Owning handles for Cairo objects. Private to this folder: only its .cpp files include it, so
// Cairo never reaches the layer's public headers.

#include <cairo.h>

#include <memory>

namespace Vantrel::Platform::Gfx {

struct SurfaceDestroy {
    void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
struct ContextDestroy {
    void operator()(cairo_t* cr) const noexcept { cairo_destroy(cr); }
};
struct PatternDestroy {
    void operator()(cairo_pattern_t* p) const noexcept { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
using Context = std::unique_ptr<cairo_t, ContextDestroy>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDestroy>;

} // namespace Vantrel::Platform::Gfx
