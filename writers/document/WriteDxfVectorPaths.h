#pragma once

#include "writers/document/S_DxfOptions.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Vantrel::QST {

class C_DxfHandles;

// One record of a page's vector-path list as the DXF writer reads it, in drawing order:
// coordinates are twips from the page's top-left corner (y down), the pen width is in English
// Metric Units (12,700 per point), colours are 0x00BBGGRR. Kinds: a stroked segment (x1, y1)
// to (x2, y2) with its colour; the header of a filled outline (its box) with the number of
// vertex records that follow; a vertex (x1, y1) with the fill colour; the outline's last vertex.
// The renderer's own path records (S_PathRecord, in page units) carry the same fields; the DXF
// run copies them into this form.
struct S_VectorPathRecord {
    enum Kind : std::int32_t { kSegment = 0, kFigureHeader = 1, kFigurePoint = 2, kFigureEnd = 3 };

    std::int32_t kind = kSegment;
    std::int32_t x1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y1 = 0;
    std::int32_t y2 = 0;
    std::int32_t lineWidth = 0;
    std::int32_t countOrColour = 0;
    std::int32_t stamp = 0; // drawing order
};

struct S_DxfPathWalk {
    std::size_t position = 0;     // the next record to write
    std::int32_t stampLimit = -1; // stop before a record drawn at or after this; -1 none
};

// Writes records from `walk.position` on as entities and advances it: chains of touching
// segments (same drawing order, unless `options.mergeSegments`; same colour and width; a next
// segment that runs backwards is turned round) as one LWPOLYLINE of at most 1001 points, a lone
// segment as a two-point one, each filled outline as one solid HATCH written whole. An outline
// header whose count is not positive, or that has fewer records behind it than it claims, takes
// what is there; stray vertices are dropped. Returns the number of entities written.
std::size_t WriteDxfVectorPaths(std::string& out,
                                C_DxfHandles& handles,
                                std::span<const S_VectorPathRecord> records,
                                S_DxfPathWalk& walk,
                                const S_DxfPlacement& placement,
                                const S_DxfOptions& options,
                                bool rgb);

} // namespace Vantrel::QST
