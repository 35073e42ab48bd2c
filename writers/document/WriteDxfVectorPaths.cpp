/*
 * Turns vector-path records into DXF entities. The main loop looks at the record at the walk's
 * position and, by its kind, hands it to the chain builder, to the outline builder, or drops it.
 * Each builder moves the shared position at least past its head record, so the loop comes to an
 * end. Since the position lives in the caller's walk, a later call with a higher stamp limit goes
 * on where this one stopped.
 */
#include "writers/document/WriteDxfVectorPaths.h"

#include "writers/document/DxfEntities.h"
#include "writers/document/DxfGroups.h"

#include <optional>
#include <vector>

namespace Vantrel::QST {

namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr double kEmuPerPoint = 12700.0;
// Points collected in one chain before it is written and a new one starts.
constexpr std::size_t kMaxChainPoints = 1001;

// A copy of a segment's ends, so that a piece can be turned round without changing the caller's
// records.
struct Segment {
    std::int32_t x1, y1, x2, y2;
};

Segment SegmentOf(const S_VectorPathRecord& r) {
    return {r.x1, r.y1, r.x2, r.y2};
}

S_DxfPoint Place(const S_DxfPlacement& placement, std::int32_t x, std::int32_t y) {
    return {placement.X(x / kTwipsPerPoint), placement.Y(y / kTwipsPerPoint)};
}

// Compares attributes only; WriteChain tests whether the ends touch. `a` is the chain's first
// record, whose width and colour the whole polyline gets.
bool Chains(const S_VectorPathRecord& a, const S_VectorPathRecord& b, bool anyStamp) {
    return b.kind == S_VectorPathRecord::kSegment && (anyStamp || a.stamp == b.stamp) &&
           a.countOrColour == b.countOrColour && a.lineWidth == b.lineWidth;
}

std::size_t WriteChain(std::string& out,
                       C_DxfHandles& handles,
                       std::span<const S_VectorPathRecord> records,
                       std::size_t& position,
                       const S_DxfPlacement& placement,
                       const S_DxfOptions& options,
                       bool rgb) {
    const S_VectorPathRecord& first = records[position++];
    Segment last = SegmentOf(first);
    std::vector<S_DxfPoint> points = {Place(placement, last.x1, last.y1),
                                      Place(placement, last.x2, last.y2)};
    while (position < records.size() && points.size() < kMaxChainPoints &&
           Chains(first, records[position], options.mergeSegments)) {
        Segment next = SegmentOf(records[position]);
        // A piece that ends where the chain ends is turned round: after a chain end at (200, 0),
        // the segment (300, 0) to (200, 0) adds the point (300, 0).
        if (next.x2 == last.x2 && next.y2 == last.y2) {
            next = {next.x2, next.y2, next.x1, next.y1};
        }
        // The position stays on the record that does not fit, which then heads the next entity.
        if (next.x1 != last.x2 || next.y1 != last.y2) {
            break;
        }
        points.push_back(Place(placement, next.x2, next.y2));
        last = next;
        ++position;
    }
    // The pen width goes from EMU to points to drawing units: 12,700 EMU are 1 point, about 0.353
    // mm at the default factor.
    const double width =
        options.zeroWidthLines ? 0.0 : first.lineWidth / kEmuPerPoint * placement.unitFactor;
    const std::optional<std::uint32_t> colour =
        rgb ? std::optional(static_cast<std::uint32_t>(first.countOrColour) & 0xFFFFFFU)
            : std::nullopt;
    WriteDxfPolyline(out, handles.Take(), points, width, colour);
    return 1;
}

std::size_t WriteOutline(std::string& out,
                         C_DxfHandles& handles,
                         std::span<const S_VectorPathRecord> records,
                         std::size_t& position,
                         const S_DxfPlacement& placement,
                         bool rgb) {
    const std::int32_t count = records[position++].countOrColour;
    C_DxfHatch hatch("H", std::nullopt);
    for (std::int32_t k = 0; k < count && position < records.size(); ++k) {
        const S_VectorPathRecord& vertex = records[position];
        if (vertex.kind != S_VectorPathRecord::kFigurePoint &&
            vertex.kind != S_VectorPathRecord::kFigureEnd) {
            // Leaves before the position moves, so a segment or a new header that cuts the outline
            // short is still written by the main loop.
            break;
        }
        ++position;
        hatch.AddVertex(Place(placement, vertex.x1, vertex.y1));
        if (rgb) {
            hatch.SetColour(static_cast<std::uint32_t>(vertex.countOrColour) & 0xFFFFFFU);
        }
        if (vertex.kind == S_VectorPathRecord::kFigureEnd) {
            break;
        }
    }
    return hatch.Write(out, handles) ? 1 : 0;
}

} // namespace

std::size_t WriteDxfVectorPaths(std::string& out,
                                C_DxfHandles& handles,
                                std::span<const S_VectorPathRecord> records,
                                S_DxfPathWalk& walk,
                                const S_DxfPlacement& placement,
                                const S_DxfOptions& options,
                                bool rgb) {
    std::size_t written = 0;
    while (walk.position < records.size()) {
        const S_VectorPathRecord& head = records[walk.position];
        // Tested on an entity's head record only, so an outline that starts below the limit is not
        // cut.
        if (walk.stampLimit >= 0 && head.stamp >= walk.stampLimit) {
            break;
        }
        switch (head.kind) {
        case S_VectorPathRecord::kSegment:
            written += WriteChain(out, handles, records, walk.position, placement, options, rgb);
            break;
        case S_VectorPathRecord::kFigureHeader:
            written += WriteOutline(out, handles, records, walk.position, placement, rgb);
            break;
        default:
            // Vertices without a header and unknown kinds are passed one at a time, which keeps
            // the loop moving.
            ++walk.position;
            break;
        }
    }
    return written;
}

} // namespace Vantrel::QST
