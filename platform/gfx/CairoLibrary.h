#pragma once

// The Cairo functions this folder calls, reached through a table that is filled when the
// first one is needed, so a program that never paints (a conversion draws on a capture-only
// device context) does not map Cairo, pixman and the X libraries Cairo brings. Private to this
// folder: only its .cpp files include it. Cairo's own headers give the types.

#include <cairo.h>

namespace Vantrel::Platform::Gfx {

struct S_CairoApi {
    decltype(&::cairo_clip) clip;
    decltype(&::cairo_close_path) closePath;
    decltype(&::cairo_create) create;
    decltype(&::cairo_curve_to) curveTo;
    decltype(&::cairo_destroy) destroy;
    decltype(&::cairo_fill) fill;
    decltype(&::cairo_format_stride_for_width) formatStrideForWidth;
    decltype(&::cairo_get_source) getSource;
    decltype(&::cairo_identity_matrix) identityMatrix;
    decltype(&::cairo_image_surface_create) imageSurfaceCreate;
    decltype(&::cairo_image_surface_create_for_data) imageSurfaceCreateForData;
    decltype(&::cairo_image_surface_get_data) imageSurfaceGetData;
    decltype(&::cairo_line_to) lineTo;
    decltype(&::cairo_mask) mask;
    decltype(&::cairo_matrix_init) matrixInit;
    decltype(&::cairo_matrix_invert) matrixInvert;
    decltype(&::cairo_mesh_pattern_begin_patch) meshPatternBeginPatch;
    decltype(&::cairo_mesh_pattern_end_patch) meshPatternEndPatch;
    decltype(&::cairo_mesh_pattern_line_to) meshPatternLineTo;
    decltype(&::cairo_mesh_pattern_move_to) meshPatternMoveTo;
    decltype(&::cairo_mesh_pattern_set_corner_color_rgba) meshPatternSetCornerColorRgba;
    decltype(&::cairo_move_to) moveTo;
    decltype(&::cairo_new_path) newPath;
    decltype(&::cairo_paint) paint;
    decltype(&::cairo_pattern_add_color_stop_rgba) patternAddColorStopRgba;
    decltype(&::cairo_pattern_create_for_surface) patternCreateForSurface;
    decltype(&::cairo_pattern_create_linear) patternCreateLinear;
    decltype(&::cairo_pattern_create_mesh) patternCreateMesh;
    decltype(&::cairo_pattern_create_radial) patternCreateRadial;
    decltype(&::cairo_pattern_create_rgba) patternCreateRgba;
    decltype(&::cairo_pattern_destroy) patternDestroy;
    decltype(&::cairo_pattern_set_extend) patternSetExtend;
    decltype(&::cairo_pattern_set_filter) patternSetFilter;
    decltype(&::cairo_rectangle) rectangle;
    decltype(&::cairo_region_create) regionCreate;
    decltype(&::cairo_region_create_rectangle) regionCreateRectangle;
    decltype(&::cairo_region_create_rectangles) regionCreateRectangles;
    decltype(&::cairo_region_destroy) regionDestroy;
    decltype(&::cairo_region_get_extents) regionGetExtents;
    decltype(&::cairo_region_get_rectangle) regionGetRectangle;
    decltype(&::cairo_region_intersect) regionIntersect;
    decltype(&::cairo_region_num_rectangles) regionNumRectangles;
    decltype(&::cairo_region_subtract) regionSubtract;
    decltype(&::cairo_region_union) regionUnion;
    decltype(&::cairo_region_xor) regionXor;
    decltype(&::cairo_restore) restore;
    decltype(&::cairo_save) save;
    decltype(&::cairo_set_antialias) setAntialias;
    decltype(&::cairo_set_dash) setDash;
    decltype(&::cairo_set_fill_rule) setFillRule;
    decltype(&::cairo_set_line_cap) setLineCap;
    decltype(&::cairo_set_line_join) setLineJoin;
    decltype(&::cairo_set_line_width) setLineWidth;
    decltype(&::cairo_set_matrix) setMatrix;
    decltype(&::cairo_set_miter_limit) setMiterLimit;
    decltype(&::cairo_set_operator) setOperator;
    decltype(&::cairo_set_source) setSource;
    decltype(&::cairo_set_source_rgb) setSourceRgb;
    decltype(&::cairo_set_source_rgba) setSourceRgba;
    decltype(&::cairo_set_source_surface) setSourceSurface;
    decltype(&::cairo_status) status;
    decltype(&::cairo_stroke) stroke;
    decltype(&::cairo_surface_destroy) surfaceDestroy;
    decltype(&::cairo_surface_flush) surfaceFlush;
    decltype(&::cairo_surface_status) surfaceStatus;
    decltype(&::cairo_transform) transform;
    decltype(&::cairo_translate) translate;
};

// The table, loading libcairo.so.2 on the first call (never unloaded). Throws
// std::runtime_error, naming the library and the loader's reason, while it cannot be loaded
// or lacks a function; the call after that tries again. Any thread.
[[nodiscard]] const S_CairoApi& Cairo();

} // namespace Vantrel::Platform::Gfx
