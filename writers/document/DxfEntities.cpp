/*
 * Writes polylines and solid hatches as DXF group codes appended to a string, and derives the
 * scale and placement that turn page points into drawing units. Both entity types begin with the
 * same head, which sets the handle, the model space as owner, the layer and an optional colour. A
 * hatch collects its vertices first and takes a handle only when it is certain to be written. The
 * page background is such a hatch, built from the placed page corners.
 */
#include "writers/document/DxfEntities.h"

#include "convert/model/ConversionOptionRanges.h"
#include "writers/document/DxfAcadColor.h"
#include "writers/document/DxfGroups.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// The common head of an entity: type, handle, owner, layer and colour.
void AppendEntityHead(std::string& out,
                      std::string_view type,
                      std::uint32_t handle,
                      std::string_view layer,
                      std::optional<std::uint32_t> bgr) {
    AppendDxfGroup(out, 0, type);
    AppendDxfHandle(out, 5, handle);
    AppendDxfHandle(out, 330, kDxfModelSpaceRecord);
    AppendDxfGroup(out, 100, "AcDbEntity");
    AppendDxfGroup(out, 8, layer);
    // For 0x00603F20 the true colour is written as 0x203F60, that is 2113376. Without a colour
    // both groups are absent.
    if (bgr) {
        AppendDxfInt(out, 62, NearestAcadColorIndex(*bgr));
        AppendDxfInt(out, 420, DxfTrueColour(*bgr));
    }
}

} // namespace

// The scale is first brought into its permitted range. At scale 1 a length of 792 points becomes
// 279.4 in millimetres and 11 in inches.
double DxfUnitFactor(const S_DxfOptions& options) {
    const double scale = kAcadScaleRange.Clamp(options.scale);
    return scale * (options.unitsMM ? 25.4 / 72.0 : 1.0 / 72.0);
}

S_DxfPlacement MakeDxfPlacement(const S_DxfOptions& options, double pageHeightPt) {
    // The page height is kept because y is turned over: with 792 points, millimetres and no
    // offset, page y 72 lands at 254.
    return {DxfUnitFactor(options), options.insertionX, options.insertionY, pageHeightPt};
}

void WriteDxfPolyline(std::string& out,
                      std::uint32_t handle,
                      std::span<const S_DxfPoint> points,
                      double width,
                      std::optional<std::uint32_t> bgr) {
    AppendEntityHead(out, "LWPOLYLINE", handle, "P", bgr);
    AppendDxfGroup(out, 100, "AcDbPolyline");
    // Has to equal the number of 10/20 pairs that follow; the minimum of two points is left to the
    // caller.
    AppendDxfInt(out, 90, static_cast<std::int64_t>(points.size()));
    AppendDxfInt(out, 70, 0);
    AppendDxfReal(out, 43, width);
    for (const S_DxfPoint& p : points) {
        AppendDxfReal(out, 10, p.x);
        AppendDxfReal(out, 20, p.y);
    }
}

// Drops a point exactly equal to the one before it. A point equal to the first is kept if others
// lie between; Write leaves it out, so VertexCount may be one higher than the count written.
void C_DxfHatch::AddVertex(S_DxfPoint point) {
    // A closing vertex that repeats the first adds no edge: the path is closed anyway.
    if (!vertices.empty() && point == vertices.back()) {
        return;
    }
    vertices.push_back(point);
}

bool C_DxfHatch::Write(std::string& out, C_DxfHandles& handles) const {
    std::size_t count = vertices.size();
    // The path carries its own closed flag, so A, B, C, A is written as three vertices, while A,
    // B, A shrinks to two and is refused.
    if (count > 1 && vertices.front() == vertices.back()) {
        --count;
    }
    if (count < 3) {
        return false;
    }
    AppendEntityHead(out, "HATCH", handles.Take(), layer, bgr);
    AppendDxfGroup(out, 100, "AcDbHatch");
    // The elevation point shares codes 10 and 20 with the boundary vertices. Readers tell them
    // apart by position, so it must stay ahead of the boundary data.
    for (const auto code : {10, 20, 30}) {
        AppendDxfReal(out, code, 0.0, 1);
    }
    for (const auto& [code, value] : {std::pair{210, 0.0}, {220, 0.0}, {230, 1.0}}) {
        AppendDxfReal(out, code, value, 1);
    }
    AppendDxfGroup(out, 2, "SOLID");
    AppendDxfInt(out, 70, 1); // solid fill
    AppendDxfInt(out, 71, 0); // not associative
    AppendDxfInt(out, 91, 1); // one boundary path:
    AppendDxfInt(out, 92, 3); // external, a polyline
    AppendDxfInt(out, 72, 0); // without bulges
    AppendDxfInt(out, 73, 1); // closed
    AppendDxfInt(out, 93, static_cast<std::int64_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        AppendDxfReal(out, 10, vertices[i].x);
        AppendDxfReal(out, 20, vertices[i].y);
    }
    AppendDxfInt(out, 97, 0); // no source objects
    AppendDxfInt(out, 75, 0); // odd parity style
    AppendDxfInt(out, 76, 1); // predefined pattern
    AppendDxfInt(out, 98, 0); // no seed points
    return true;
}

void WriteDxfBackground(std::string& out,
                        C_DxfHandles& handles,
                        const S_DxfPlacement& placement,
                        double pageWidthPt,
                        double pageHeightPt) {
    C_DxfHatch hatch("B", 0x00FFFFFFU);
    const double x0 = placement.X(0.0);
    const double x1 = placement.X(pageWidthPt);
    const double y0 = placement.Y(pageHeightPt);
    const double y1 = placement.Y(0.0);
    // The corners follow the page's outline in turn, as any crosswise order would make the
    // boundary cut itself. A page of zero width or height leaves fewer than three distinct
    // corners, and nothing is written.
    hatch.AddVertex({x0, y0});
    hatch.AddVertex({x0, y1});
    hatch.AddVertex({x1, y1});
    hatch.AddVertex({x1, y0});
    hatch.Write(out, handles);
}

} // namespace Vantrel::QST
