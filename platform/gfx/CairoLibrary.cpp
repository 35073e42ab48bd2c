/*
 * Fills one process-wide table of Cairo function pointers at run time. The first call to Cairo()
 * runs LoadCairo, which opens the library, binds the entries by symbol name and checks that none
 * was missing before the table is handed out. Later calls return the same table without loading
 * again.
 */
#include "platform/gfx/CairoLibrary.h"

#include "platform/module/LoadModule.h"

#include <stdexcept>
#include <string>

namespace Vantrel::Platform::Gfx {
namespace {

// The versioned name is the one a runtime package installs; the plain libcairo.so usually comes
// with the development files.
constexpr const char* kCairoLibrary = "libcairo.so.2";

S_CairoApi LoadCairo() {
    std::string error;
    void* library = Module::OpenSystemLibrary(kCairoLibrary, error);
    if (library == nullptr) {
        throw std::runtime_error("the graphics layer cannot paint: " + error);
    }
    // The braces set every pointer to null, so an entry without a bind line below stays null.
    S_CairoApi api{};
    Module::SymbolBinder bind(library);
    // Each line pairs a field with its symbol. The field's type comes from Cairo's header, but the
    // compiler cannot check the string, so the name of another existing function would be called
    // with the wrong signature. A new function needs both a field in S_CairoApi and a line here,
    // as the Missing() test cannot report a symbol that was never asked for. The order of the
    // lines has no effect.
    bind(api.clip, "cairo_clip");
    bind(api.closePath, "cairo_close_path");
    bind(api.create, "cairo_create");
    bind(api.curveTo, "cairo_curve_to");
    bind(api.destroy, "cairo_destroy");
    bind(api.fill, "cairo_fill");
    bind(api.formatStrideForWidth, "cairo_format_stride_for_width");
    bind(api.getSource, "cairo_get_source");
    bind(api.identityMatrix, "cairo_identity_matrix");
    bind(api.imageSurfaceCreate, "cairo_image_surface_create");
    bind(api.imageSurfaceCreateForData, "cairo_image_surface_create_for_data");
    bind(api.imageSurfaceGetData, "cairo_image_surface_get_data");
    bind(api.lineTo, "cairo_line_to");
    bind(api.matrixInit, "cairo_matrix_init");
    bind(api.matrixInvert, "cairo_matrix_invert");
    bind(api.meshPatternBeginPatch, "cairo_mesh_pattern_begin_patch");
    bind(api.meshPatternEndPatch, "cairo_mesh_pattern_end_patch");
    bind(api.meshPatternLineTo, "cairo_mesh_pattern_line_to");
    bind(api.meshPatternMoveTo, "cairo_mesh_pattern_move_to");
    bind(api.meshPatternSetCornerColorRgba, "cairo_mesh_pattern_set_corner_color_rgba");
    bind(api.moveTo, "cairo_move_to");
    bind(api.newPath, "cairo_new_path");
    bind(api.paint, "cairo_paint");
    bind(api.patternAddColorStopRgba, "cairo_pattern_add_color_stop_rgba");
    bind(api.patternCreateLinear, "cairo_pattern_create_linear");
    bind(api.patternCreateMesh, "cairo_pattern_create_mesh");
    bind(api.patternCreateRadial, "cairo_pattern_create_radial");
    bind(api.patternCreateRgba, "cairo_pattern_create_rgba");
    bind(api.patternCreateForSurface, "cairo_pattern_create_for_surface");
    bind(api.mask, "cairo_mask");
    bind(api.patternDestroy, "cairo_pattern_destroy");
    bind(api.patternSetExtend, "cairo_pattern_set_extend");
    bind(api.patternSetFilter, "cairo_pattern_set_filter");
    bind(api.rectangle, "cairo_rectangle");
    bind(api.regionCreate, "cairo_region_create");
    bind(api.regionCreateRectangle, "cairo_region_create_rectangle");
    bind(api.regionCreateRectangles, "cairo_region_create_rectangles");
    bind(api.regionDestroy, "cairo_region_destroy");
    bind(api.regionGetExtents, "cairo_region_get_extents");
    bind(api.regionGetRectangle, "cairo_region_get_rectangle");
    bind(api.regionIntersect, "cairo_region_intersect");
    bind(api.regionNumRectangles, "cairo_region_num_rectangles");
    bind(api.regionSubtract, "cairo_region_subtract");
    bind(api.regionUnion, "cairo_region_union");
    bind(api.regionXor, "cairo_region_xor");
    bind(api.restore, "cairo_restore");
    bind(api.save, "cairo_save");
    bind(api.setAntialias, "cairo_set_antialias");
    bind(api.setDash, "cairo_set_dash");
    bind(api.setFillRule, "cairo_set_fill_rule");
    bind(api.setLineCap, "cairo_set_line_cap");
    bind(api.setLineJoin, "cairo_set_line_join");
    bind(api.setLineWidth, "cairo_set_line_width");
    bind(api.setMatrix, "cairo_set_matrix");
    bind(api.setMiterLimit, "cairo_set_miter_limit");
    bind(api.setOperator, "cairo_set_operator");
    bind(api.setSource, "cairo_set_source");
    bind(api.setSourceRgb, "cairo_set_source_rgb");
    bind(api.setSourceRgba, "cairo_set_source_rgba");
    bind(api.setSourceSurface, "cairo_set_source_surface");
    bind(api.status, "cairo_status");
    bind(api.stroke, "cairo_stroke");
    bind(api.surfaceDestroy, "cairo_surface_destroy");
    bind(api.surfaceFlush, "cairo_surface_flush");
    bind(api.surfaceStatus, "cairo_surface_status");
    bind(api.transform, "cairo_transform");
    bind(api.translate, "cairo_translate");
    // Tested once after the last bind, so a library that lacks a function is refused here and not
    // at some later paint call.
    if (!bind.Missing().empty()) {
        throw std::runtime_error(std::string("the graphics library ") + kCairoLibrary + " has no " +
                                 bind.Missing());
    }
    // The pointers are valid only while the library stays mapped, so its handle is not closed.
    return api;
}

} // namespace

const S_CairoApi& Cairo() {
    // A local static is initialised once, with other threads waiting for it. When LoadCairo
    // throws, it stays uninitialised, which is why the next call tries again.
    static const S_CairoApi api = LoadCairo();
    return api;
}

} // namespace Vantrel::Platform::Gfx
