/*
 * Converts paths and clip bounds from a Graphics' world coordinates to page units. PathInPageUnits
 * flattens a copy of the path, maps its points, splits them into subpaths and takes the boxes
 * last, once the points are complete. ClipQuadInPageUnits sends the corners of the clip through
 * the same Map.
 */
#include "pdf/render/draw/PagePath.h"

#include "platform/gfx/Graphics.h"
#include "platform/gfx/Region.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

using Platform::Gfx::PointF;

namespace {

// Elements {2, 0, 0, 2, 10, 20} with o = 2 take (5, 5) to (20 / 2, 30 / 2) = (10, 15).
PointF Map(const std::array<float, 6>& e, PointF p, double o) {
    return {static_cast<float>((e[0] * p.x + e[2] * p.y + e[4]) / o),
            static_cast<float>((e[1] * p.x + e[3] * p.y + e[5]) / o)};
}

// Needs at least one point, since the iterators are dereferenced; PathInPageUnits stores the first
// point of every subpath it opens.
void TakeBox(S_PageSubpath& sub) {
    const auto [minX, maxX] = std::minmax_element(sub.points.begin(), sub.points.end(),
                                                  [](PointF a, PointF b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(sub.points.begin(), sub.points.end(),
                                                  [](PointF a, PointF b) { return a.y < b.y; });
    sub.minX = minX->x;
    sub.maxX = maxX->x;
    sub.minY = minY->y;
    sub.maxY = maxY->y;
}

} // namespace

std::vector<S_PageSubpath> PathInPageUnits(const Platform::Gfx::GraphicsPath& path,
                                           const Platform::Gfx::Matrix& world,
                                           double o,
                                           float flatness) {
    Platform::Gfx::GraphicsPath flat = path;
    (void)flat.Flatten(nullptr, flatness);
    const auto points = flat.GetPathPoints();
    const auto types = flat.GetPathTypes();
    const auto e = world.GetElements();
    std::vector<S_PageSubpath> subpaths;
    // Set when a return to the start closed a subpath, so the next point opens a new one even
    // without a start flag.
    bool ended = false;
    for (std::size_t i = 0; i < points.size() && i < types.size(); ++i) {
        const PointF p = Map(e, points[i], o);
        const bool start = (types[i] & Platform::Gfx::kPathTypeMask) == Platform::Gfx::kPathStart;
        if (start || ended || subpaths.empty()) {
            subpaths.emplace_back();
            ended = false;
        }
        S_PageSubpath& sub = subpaths.back();
        // A return to the first point after leaving it by more than 3 ends the subpath.
        if (sub.points.size() > 1 && std::abs(p.x - sub.points.front().x) < 0.1F &&
            std::abs(p.y - sub.points.front().y) < 0.1F) {
            // Keeps short steps near the start from counting as a return. For (0, 0), (10, 0),
            // (10, 10), (0, 10), (0, 0) the fifth point closes the square and is not stored; a 2
            // by 2 square closes only by its flag.
            const bool left = std::any_of(sub.points.begin(), sub.points.end(), [&](PointF q) {
                return std::abs(q.x - p.x) > 3 || std::abs(q.y - p.y) > 3;
            });
            if (left) {
                sub.closed = true;
                ended = true;
                continue;
            }
        }
        sub.points.push_back(p);
        if ((types[i] & Platform::Gfx::kPathClose) != 0) {
            sub.closed = true;
        }
    }
    for (S_PageSubpath& sub : subpaths) {
        TakeBox(sub);
    }
    return subpaths;
}

std::optional<Quad> ClipQuadInPageUnits(const Platform::Gfx::Graphics& graphics, double o) {
    Platform::Gfx::RectF b;
    if (graphics.GetClipBounds(b) != Platform::Gfx::Status::Ok) {
        return std::nullopt;
    }
    const auto e = graphics.GetTransform().GetElements();
    // Each corner is mapped on its own, so under a rotation the quad turns with the clip.
    return Quad{Map(e, {b.x, b.y}, o), Map(e, {b.x + b.width, b.y}, o),
                Map(e, {b.x + b.width, b.y + b.height}, o), Map(e, {b.x, b.y + b.height}, o)};
}

} // namespace Vantrel::QST
