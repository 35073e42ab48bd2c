#pragma once

#include "writers/document/S_DxfOptions.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

class C_DxfHandles;

// The drawing entities of a page's DXF file: polylines for stroked lines (layer "P"), solid
// hatches for filled outlines (layer "H") and the page's white background (layer "B"). Every
// entity belongs to the model space. Colours are 0x00BBGGRR; with `rgb` an entity carries the
// nearest indexed colour (62) and the true colour (420), else it takes its layer's. Functions
// over the output; one thread; throw only std::bad_alloc.

struct S_DxfPoint {
    double x = 0.0; // drawing units
    double y = 0.0;
    friend bool operator==(const S_DxfPoint&, const S_DxfPoint&) = default;
};

// The handle of the model space's block record, the owner of every entity.
inline constexpr std::uint32_t kDxfModelSpaceRecord = 0x1F;

// An open LWPOLYLINE through the points (at least two) with a constant width (drawing units).
void WriteDxfPolyline(std::string& out,
                      std::uint32_t handle,
                      std::span<const S_DxfPoint> points,
                      double width,
                      std::optional<std::uint32_t> bgr);

// A solid HATCH whose boundary is collected vertex by vertex and written whole, as one closed
// polyline path: a boundary that fails half-way never leaves a half-written entity.
class C_DxfHatch {
  public:
    C_DxfHatch(std::string_view layer, std::optional<std::uint32_t> bgr) : layer(layer), bgr(bgr) {}

    void AddVertex(S_DxfPoint point);
    void SetColour(std::uint32_t colour) { bgr = colour; }
    [[nodiscard]] std::size_t VertexCount() const { return vertices.size(); }
    // Writes the hatch when its boundary has at least three vertices; false (nothing written,
    // no handle taken) otherwise.
    bool Write(std::string& out, C_DxfHandles& handles) const;

  private:
    std::string layer;
    std::optional<std::uint32_t> bgr;
    std::vector<S_DxfPoint> vertices;
};

// The white hatch behind a page of the RGB kinds, covering the page (points).
void WriteDxfBackground(std::string& out,
                        C_DxfHandles& handles,
                        const S_DxfPlacement& placement,
                        double pageWidthPt,
                        double pageHeightPt);

} // namespace Vantrel::QST
