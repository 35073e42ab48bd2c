/*
 * Turns the draw object's path into page data instead of pixels. Both entry points take the path
 * and the clip into page units, dividing device units by resolutionFactor times itemScale, and do
 * nothing inside a Type 3 glyph or without a page object. Measuring keeps just the bounding box,
 * cut to the clip's box, and widens the page's extent with it. Recording keeps the geometry: a
 * stroke becomes one record per visible segment, a fill becomes a header followed by its points.
 * The records carry the operator stamp and are appended in painting order.
 */
#include "pdf/render/draw/C_PDF_PathRecorder.h"

#include "common/RectList.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_PathRecord.h"
#include "pdf/render/draw/C_PDF_Draw.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

using Platform::Gfx::PointF;

namespace {

// Measuring needs no more than a box, so its curves are flattened more coarsely than those that
// are recorded as outlines.
constexpr float kMeasureFlatness = 1.0F;
constexpr float kRecordFlatness = 0.3F;
constexpr double kEmuPerPageUnit = 12700.0;

// Converts without undefined behaviour: the negated test also catches NaN, which gives 0, and
// values from 2.0e9 up are held at 2000000000, inside the 32-bit range. Other values are cut
// towards zero, so 2.9 gives 2.
std::int32_t Clamp(double v) {
    if (!(std::abs(v) < 2.0e9)) {
        return v > 0 ? 2000000000 : (v < 0 ? -2000000000 : 0);
    }
    return static_cast<std::int32_t>(v);
}

// Adding 0.4 before the cut rounds an exact half down: 10.5 gives 10, 10.7 gives 11. BoxCoordinate
// rounds the same 10.5 to 11, so a box edge can lie one unit beyond its point.
std::int32_t PointCoordinate(float v) {
    return Clamp(static_cast<double>(v) + 0.4);
}

std::int32_t BoxCoordinate(float v) {
    return Clamp(static_cast<double>(v) + 0.5);
}

// A negative pathsTopY means that no top is known yet, so the first figure sets it. Stored tops
// are held at 0 or more, which keeps a figure above the page from looking like "not set".
void LowerTop(C_Minimal_4_Conversion_PageTreeNode_or_Page& page, std::int32_t top) {
    if (page.pathsTopY < 0 || top < page.pathsTopY) {
        page.pathsTopY = std::max(top, 0);
    }
}

} // namespace

// The alpha byte is dropped: 0xFF102030 becomes 0x00302010.
std::int32_t ColourRef(std::uint32_t argb) {
    const std::uint32_t r = (argb >> 16) & 0xFFu;
    const std::uint32_t g = (argb >> 8) & 0xFFu;
    const std::uint32_t b = argb & 0xFFu;
    return static_cast<std::int32_t>((b << 16) | (g << 8) | r);
}

void RecordPathFigure(C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                      std::span<const std::vector<PointF>> subpaths,
                      std::span<const std::uint8_t> closed,
                      std::int32_t stamp,
                      std::int32_t lineWidth,
                      std::int32_t colour,
                      float scale) {
    std::vector<std::vector<PointF>> figure(subpaths.begin(), subpaths.end());
    std::vector<std::uint8_t> closes(closed.begin(), closed.end());
    closes.resize(figure.size(), 1);
    std::size_t count = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Makes the box start at the first point; starting from 0 would stretch each figure to the
    // page origin.
    bool first = true;
    for (auto& sub : figure) {
        for (PointF& p : sub) {
            p = {p.x * scale, p.y * scale};
            minX = first ? p.x : std::min(minX, p.x);
            maxX = first ? p.x : std::max(maxX, p.x);
            minY = first ? p.y : std::min(minY, p.y);
            maxY = first ? p.y : std::max(maxY, p.y);
            first = false;
        }
        count += sub.size();
    }
    if (count == 0) {
        return;
    }
    std::int32_t left = BoxCoordinate(minX), right = BoxCoordinate(maxX);
    std::int32_t top = BoxCoordinate(minY), bottom = BoxCoordinate(maxY);
    // Writers draw a figure thinner than 20 units badly: thin bars become 20-unit rectangles.
    if (count >= 4 && right - left >= 21 && bottom - top < 20) {
        // The whole figure, with all its subpaths, is replaced by one box that keeps its top edge.
        // A box from 10 to 110 across and 50 to 53 down becomes 50 to 70 down. The corners are
        // whole numbers, so PointCoordinate leaves them as they are.
        const auto l = static_cast<float>(left), r = static_cast<float>(right);
        const auto t = static_cast<float>(top);
        figure = {{{l, t + 20}, {r, t + 20}, {r, t}, {l, t}}};
        closes = {1};
        bottom = top + 20;
    } else if (count >= 4 && bottom - top >= 21 && right - left < 18) {
        const auto l = static_cast<float>(left), t = static_cast<float>(top);
        const auto b = static_cast<float>(bottom);
        figure = {{{l, b}, {l + 20, b}, {l + 20, t}, {l, t}}};
        closes = {1};
        right = left + 20;
    }
    LowerTop(page, top);
    // Counted in advance because the header holds the number and the last point needs its own
    // kind. The test for a closing point must match the one in the writing loop below, or no
    // record would be marked kFigureEnd. A closed rectangle counts 4 + 1 = 5.
    std::size_t records = 0;
    for (std::size_t i = 0; i < figure.size(); ++i) {
        records += figure[i].size() + (closes[i] && !figure[i].empty() ? 1 : 0);
    }
    // The header carries the record count in the place where the point records carry the colour.
    page.paths.push_back(std::make_unique<S_PathRecord>(S_PathRecord::kFigureHeader, left, right,
                                                        top, bottom, lineWidth,
                                                        static_cast<std::int32_t>(records), stamp));
    std::size_t written = 0;
    const auto add = [&](PointF p) {
        ++written;
        // The end mark closes the figure, not a subpath: with several subpaths just the very last
        // point gets it.
        const std::int32_t kind =
            written == records ? S_PathRecord::kFigureEnd : S_PathRecord::kFigurePoint;
        page.paths.push_back(std::make_unique<S_PathRecord>(
            kind, PointCoordinate(p.x), 0, PointCoordinate(p.y), 0, lineWidth, colour, stamp));
    };
    for (std::size_t i = 0; i < figure.size(); ++i) {
        for (const PointF p : figure[i]) {
            add(p);
        }
        if (closes[i] && !figure[i].empty()) {
            add(figure[i].front());
        }
    }
}

double C_PDF_PathRecorder::PenWidth() const {
    const auto e = draw.graphics->GetTransform().GetElements();
    const double det = static_cast<double>(e[0]) * e[3] - static_cast<double>(e[1]) * e[2];
    const double o = draw.resolutionFactor * draw.itemScale;
    return o > 0 ? draw.state->lineWidth * std::sqrt(std::abs(det)) / o : 0.0;
}

void C_PDF_PathRecorder::Measure(bool /*isFill*/) {
    auto* page = draw.pageObject;
    const double o = draw.resolutionFactor * draw.itemScale;
    if (page == nullptr || draw.graphics == nullptr || draw.inType3Glyph != 0 || !(o > 0) ||
        draw.path.GetPointCount() < 2) {
        return;
    }
    // Comes before the path is compared with the clip, so a path wholly outside a complex clip
    // still marks the page.
    if (!draw.graphics->ClipIsOneRectangle()) {
        page->complexGraphics = 1;
    }
    const std::optional<Quad> clip = ClipQuadInPageUnits(*draw.graphics, o);
    const auto subpaths =
        PathInPageUnits(draw.path, draw.graphics->GetTransform(), o, kMeasureFlatness);
    if (!clip || subpaths.empty()) {
        return;
    }
    float minX = subpaths[0].minX, maxX = subpaths[0].maxX;
    float minY = subpaths[0].minY, maxY = subpaths[0].maxY;
    for (const auto& s : subpaths) {
        minX = std::min(minX, s.minX);
        maxX = std::max(maxX, s.maxX);
        minY = std::min(minY, s.minY);
        maxY = std::max(maxY, s.maxY);
    }
    float clipMinX = (*clip)[0].x, clipMaxX = (*clip)[0].x;
    float clipMinY = (*clip)[0].y, clipMaxY = (*clip)[0].y;
    for (const PointF p : *clip) {
        clipMinX = std::min(clipMinX, p.x);
        clipMaxX = std::max(clipMaxX, p.x);
        clipMinY = std::min(clipMinY, p.y);
        clipMaxY = std::max(clipMaxY, p.y);
    }
    // The overlap of the two boxes. A path from 10 to 90 under a clip from 40 to 200 gives 40 to
    // 90; a path from 10 to 30 gives 40 to 30, a reversed box that the next test drops.
    const Common::SRect box{Clamp(std::max(minX, clipMinX)), Clamp(std::max(minY, clipMinY)),
                            Clamp(std::min(maxX, clipMaxX)), Clamp(std::min(maxY, clipMaxY))};
    if (box.right < box.left || box.bottom < box.top) {
        return;
    }
    // Negative means not set, as for pathsTopY; the right and bottom edges need no such test,
    // since they just grow.
    if (page->drawnLeft < 0 || box.left < page->drawnLeft) {
        page->drawnLeft = std::max(box.left, 0);
    }
    if (page->drawnTop < 0 || box.top < page->drawnTop) {
        page->drawnTop = std::max(box.top, 0);
    }
    page->drawnRight = std::max(page->drawnRight, box.right);
    page->drawnBottom = std::max(page->drawnBottom, box.bottom);
    Common::MergeRectIntoList(box, page->drawnAreas, static_cast<std::uint32_t>(draw.opStamp));
}

void C_PDF_PathRecorder::Record(bool isFill, std::uint32_t colour) {
    auto* page = draw.pageObject;
    const double o = draw.resolutionFactor * draw.itemScale;
    if (page == nullptr || draw.graphics == nullptr || draw.inType3Glyph != 0 || !(o > 0) ||
        draw.path.GetPointCount() < 2) {
        return;
    }
    const std::optional<Quad> clip = ClipQuadInPageUnits(*draw.graphics, o);
    if (!clip) {
        return;
    }
    const auto subpaths =
        PathInPageUnits(draw.path, draw.graphics->GetTransform(), o, kRecordFlatness);
    const auto lineWidth = Clamp(kEmuPerPageUnit * PenWidth());
    const std::int32_t ref = ColourRef(colour);
    const std::int32_t stamp = draw.opStamp;
    if (!isFill) {
        for (const auto& sub : subpaths) {
            const std::size_t n = sub.points.size();
            // A closed subpath of 4 points has 4 segments, the last one led back to point 0 by the
            // modulo; an open one has 3. For an empty subpath n - 1 wraps around, which the n > 1
            // test in the loop keeps harmless.
            const std::size_t segments = sub.closed ? n : n - 1;
            for (std::size_t i = 0; n > 1 && i < segments; ++i) {
                PointF a = sub.points[i];
                PointF b = sub.points[(i + 1) % n];
                if ((a.x == b.x && a.y == b.y) || !ClipSegmentToQuad(a, b, *clip, 0.01)) {
                    continue;
                }
                const std::int32_t y1 = PointCoordinate(a.y), y2 = PointCoordinate(b.y);
                LowerTop(*page, std::min(y1, y2));
                page->paths.push_back(std::make_unique<S_PathRecord>(
                    S_PathRecord::kSegment, PointCoordinate(a.x), PointCoordinate(b.x), y1, y2,
                    lineWidth, ref, stamp));
            }
        }
        return;
    }
    std::vector<std::vector<PointF>> outlines;
    for (const auto& sub : subpaths) {
        outlines.push_back(sub.points);
    }
    std::vector<std::vector<PointF>> clipped;
    const int result = ClipPathToQuad(outlines, *clip, clipped);
    // Here the clip's own quad becomes the figure in place of the clipped outlines.
    if (result == 2) {
        clipped = {std::vector<PointF>(clip->begin(), clip->end())};
    }
    if (clipped.empty()) {
        return;
    }
    // A fill closes its subpaths implicitly, so each outline is recorded as closed. The scale is 1
    // because the points are already in page units.
    const std::vector<std::uint8_t> closedFlags(clipped.size(), 1);
    RecordPathFigure(*page, clipped, closedFlags, stamp, lineWidth, ref, 1.0F);
}

} // namespace Vantrel::QST
