#include "convert/layout/InteractiveSelection.h"

#include "convert/layout/S_QuarterTurnFrame.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_FixedPosSize_Draw.h"
#include "convert/model/C_FixedPosSize_SelectionManager.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/RegionGeometry.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Region.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Platform::Gfx::CombineMode;
using GfxContext = Vantrel::Platform::Gfx::DeviceContext;
using Vantrel::Platform::Gfx::Rect;
using Vantrel::Platform::Gfx::RectF;
using Vantrel::Platform::Gfx::Region;
using SelectionRegion = S_FixedPosSize_SelectionRegion;

// A band reaches this far beyond the page in view units, so it spans the page across.
constexpr float kBandReach = 30000.0F;
// lastY1 before any band was drawn.
constexpr float kNoBand = -100000.0F;
// Regions count as inside the band this close to its edges (view units).
constexpr double kRegionSlack = 3.0;

// A box in the page's upright frame; y down, so top <= bottom.
struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// What one selection drawing works with, and the token it builds.
struct SelectionPass {
    C_FixedPosSize_Draw& draw;
    GfxContext* dc;
    std::int32_t mode;
    double originX;
    double originY;
    std::int32_t viewRotation;
    // The page in view units (the draw's page extents).
    S_QuarterTurnFrame frame;
    std::int32_t pageNumber;
    std::uint32_t token = 0;
};

template <typename Visit> void ForEachItem(S_FixedPosSize_PageContent& content, Visit&& visit) {
    // The item count bounds the walk, so a relinking fault cannot loop for ever.
    std::size_t budget = content.ItemCount();
    for (S_FixedPosSize_TextItem* item = content.items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        visit(*item);
    }
}

int ToDevice(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLimit = 1 << 30;
    return static_cast<int>(std::lround(std::clamp(value, -kLimit, kLimit)));
}

// A rectangle of the screen frame in view units, in device pixels.
Rect DeviceRect(const SelectionPass& pass, const RectF& screen) {
    const double factor = pass.draw.resolutionFactor;
    const int left = ToDevice(pass.originX + screen.x * factor);
    const int top = ToDevice(pass.originY + screen.y * factor);
    const int right = ToDevice(pass.originX + (screen.x + screen.width) * factor);
    const int bottom = ToDevice(pass.originY + (screen.y + screen.height) * factor);
    return {left, top, right - left, bottom - top};
}

RectF BandScreenRect(const C_FixedPosSize_Draw& draw) {
    const float left = std::min(draw.bandX1, draw.bandX2);
    const float top = std::min(draw.bandY1, draw.bandY2);
    return {left, top, std::max(draw.bandX1, draw.bandX2) - left,
            std::max(draw.bandY1, draw.bandY2) - top};
}

Rect ToRect(const std::array<std::int32_t, 4>& edges) {
    return {edges[0], edges[1], edges[2] - edges[0], edges[3] - edges[1]};
}

std::array<std::int32_t, 4> ToEdges(const Rect& rect) {
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

bool IsEmpty(const Rect& rect) {
    return rect.width == 0 || rect.height == 0;
}

void Invert(GfxContext* dc, const Rect& rect) {
    if (dc != nullptr && !IsEmpty(rect)) {
        (void)dc->InvertRect(rect);
    }
}

// Inverts what lies in exactly one of the two rectangles, row band by row band, so each pixel
// that changes is touched once.
void InvertDifference(GfxContext* dc, const Rect& a, const Rect& b) {
    std::array<int, 4> ys = {a.y, a.y + a.height, b.y, b.y + b.height};
    std::sort(ys.begin(), ys.end());
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const int top = ys[i];
        const int height = ys[i + 1] - top;
        if (height <= 0) {
            continue;
        }
        const bool inA = a.y <= top && top + height <= a.y + a.height;
        const bool inB = b.y <= top && top + height <= b.y + b.height;
        if (inA && inB && a.x + a.width > b.x && b.x + b.width > a.x) {
            const int aRight = a.x + a.width;
            const int bRight = b.x + b.width;
            Invert(dc, {std::min(a.x, b.x), top, std::abs(a.x - b.x), height});
            Invert(dc, {std::min(aRight, bRight), top, std::abs(aRight - bRight), height});
            continue;
        }
        if (inA) {
            Invert(dc, {a.x, top, a.width, height});
        }
        if (inB) {
            Invert(dc, {b.x, top, b.width, height});
        }
    }
}

// The region in view units of the page's upright frame; a whole-page region without usable
// limits is the page. Nullopt when there is nothing to show.
std::optional<Box> RegionViewBox(const SelectionRegion& region, const SelectionPass& pass) {
    const bool usable = region.factor > 0 && std::isfinite(region.factor) &&
                        std::isfinite(region.left) && std::isfinite(region.right) &&
                        std::isfinite(region.lower) && std::isfinite(region.upper) &&
                        region.upper != SelectionRegion::kUnsetLimit;
    if (usable) {
        const double scale = pass.draw.itemScale / region.factor;
        return Box{region.left * scale, region.lower * scale, region.right * scale,
                   region.upper * scale};
    }
    if (region.wholePage != 0) {
        return Box{0, 0, pass.frame.width, pass.frame.height};
    }
    return std::nullopt;
}

RectF ScreenRect(const SelectionPass& pass, const Box& box) {
    return pass.frame.MapRect(box.left, box.top, box.right, box.bottom);
}

Box ItemBox(const S_FixedPosSize_TextItem& item, double scale) {
    return {std::min(item.left, item.right) * scale, std::min(item.top, item.baseline) * scale,
            std::max(item.left, item.right) * scale, std::max(item.top, item.baseline) * scale};
}

bool Overlaps(const RectF& a, const RectF& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

} // namespace

namespace {

bool IsQuarterTurn(std::int32_t degrees) {
    const std::int32_t turn = QuarterTurn(degrees);
    return turn == 90 || turn == 270;
}

std::uint32_t Truncated(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::clamp(value, low, high)));
}

std::uint32_t RandomToken() {
    // The C library's process-wide generator is enough: the token only has to differ from the
    // last one.
    return static_cast<std::uint32_t>(std::rand());
}

// While the rectangle is dragged the band alone is shown; a fresh band is inverted once.
// True when the drawing ends there.
bool ShowDraggedRectangle(SelectionPass& pass) {
    C_FixedPosSize_Draw& draw = pass.draw;
    const Rect rect = DeviceRect(pass, BandScreenRect(draw));
    if (draw.bandFresh != 0) {
        Invert(pass.dc, rect);
        draw.bandFresh = 0;
    }
    draw.bandRect = ToEdges(rect);
    if (IsEmpty(rect)) {
        return false;
    }
    pass.token = RandomToken();
    return true;
}

// Keeps the band's corners on the page: the page's extent across and down the screen.
void ClampBandToPage(C_FixedPosSize_Draw& draw, std::int32_t viewRotation) {
    if (draw.pageObject == nullptr) {
        return;
    }
    const bool swapped = IsQuarterTurn(viewRotation) != IsQuarterTurn(draw.pageObject->rotation);
    const double across = (swapped ? draw.pageObject->height : draw.pageObject->width);
    const double down = (swapped ? draw.pageObject->width : draw.pageObject->height);
    // Clamped in double first: the float conversion of an out-of-range value is undefined.
    constexpr double kFar = 1e30;
    const auto acrossMax = static_cast<float>(std::clamp(across * draw.itemScale, 0.0, kFar));
    const auto downMax = static_cast<float>(std::clamp(down * draw.itemScale, 0.0, kFar));
    for (float* x : {&draw.bandX1, &draw.bandX2}) {
        *x = std::clamp(*x, 0.0F, acrossMax);
    }
    for (float* y : {&draw.bandY1, &draw.bandY2}) {
        *y = std::clamp(*y, 0.0F, downMax);
    }
}

// Moves the outline from the last drawn band to this one.
void MoveBand(SelectionPass& pass, bool wholeRects) {
    C_FixedPosSize_Draw& draw = pass.draw;
    // The first band is taken as the mouse drew it; later ones are kept on the page.
    if (draw.lastY1 != kNoBand && !wholeRects) {
        ClampBandToPage(draw, pass.viewRotation);
    }
    const Rect rect = DeviceRect(pass, BandScreenRect(draw));
    const Rect old = ToRect(draw.bandRect);
    if (rect != old) {
        if (draw.bandHidden != 0) {
            Invert(pass.dc, rect); // the old outline is no longer on the screen
        } else if (wholeRects) {
            Invert(pass.dc, old);
            Invert(pass.dc, rect);
        } else {
            InvertDifference(pass.dc, old, rect);
        }
        draw.bandHidden = 0;
    }
    draw.bandRect = ToEdges(rect);
    draw.lastX1 = draw.bandX1;
    draw.lastX2 = draw.bandX2;
    draw.lastY1 = draw.bandY1;
    draw.lastY2 = draw.bandY2;
    if (draw.bandX1 != draw.bandX2 && draw.bandY1 != draw.bandY2) {
        pass.token = RandomToken();
    }
}

// Regions that the band covers (within a few view units) are shown highlighted.
void HighlightRegionsInBand(SelectionPass& pass) {
    const RectF band = BandScreenRect(pass.draw);
    pass.draw.selection->ForEachRegion([&](SelectionRegion& region) {
        const std::optional<Box> box = RegionViewBox(region, pass);
        if (!box) {
            return;
        }
        const RectF screen = ScreenRect(pass, *box);
        const bool across = screen.x >= band.x - kRegionSlack &&
                            screen.x + screen.width <= band.x + band.width + kRegionSlack;
        const bool down = screen.y < band.y + band.height + kRegionSlack &&
                          screen.y + screen.height > band.y - kRegionSlack;
        if (across && down) {
            region.highlighted = 1;
        }
    });
}

// Rectangles of this page at this rotation are shown, the others of other pages or
// rotations lose their highlight; the page's other regions select items (returned).
std::vector<const SelectionRegion*> DrawRegions(SelectionPass& pass, bool pageHasItems) {
    std::vector<const SelectionRegion*> itemRegions;
    pass.draw.selection->ForEachRegion([&](SelectionRegion& region) {
        const bool rectangle = region.mode == SelectionRegion::kRectangleMode;
        const bool thisPage = region.pageNumber == pass.pageNumber;
        if (rectangle && (!thisPage || region.rotation != pass.viewRotation)) {
            region.highlighted = 0;
            return;
        }
        if (!thisPage) {
            return;
        }
        if (!rectangle && pageHasItems) {
            itemRegions.push_back(&region);
            return;
        }
        if (region.highlighted == 0) {
            if (const std::optional<Box> box = RegionViewBox(region, pass)) {
                Invert(pass.dc, DeviceRect(pass, ScreenRect(pass, *box)));
            }
            region.highlighted = 1;
            region.rotation = pass.viewRotation;
        }
        ++pass.token;
    });
    return itemRegions;
}

bool InBand(const SelectionPass& pass, const S_FixedPosSize_TextItem& item) {
    const Box box = ItemBox(item, pass.draw.itemScale);
    return Overlaps(ScreenRect(pass, box), BandScreenRect(pass.draw));
}

// Which items lie inside the band (band mode), a partial selection or a region.
void FindItemsInside(SelectionPass& pass, const std::vector<const SelectionRegion*>& itemRegions) {
    C_FixedPosSize_Draw& draw = pass.draw;
    const bool bandTracking = draw.tracking != 0 && pass.mode == SelectionRegion::kBandMode;
    ForEachItem(*draw.pageContent, [&](S_FixedPosSize_TextItem& item) {
        if (item.empty != 0) {
            return;
        }
        const bool inside =
            (bandTracking && InBand(pass, item)) || item.selFirstChar != -1 ||
            std::any_of(itemRegions.begin(), itemRegions.end(),
                        [&](const SelectionRegion* region) { return region->TakesItem(item); });
        if (!inside) {
            return;
        }
        item.inSelection = 1;
        if (draw.tracking != 0) {
            item.selFirstChar = -1;
            item.selLastChar = -1;
        }
        pass.token += Truncated(static_cast<double>(item.baseline) + item.left);
    });
}

} // namespace

namespace {

// The item's device rectangle: its box (or the part from selFirstChar to the end of
// selLastChar), text widened a little below and to the right so descenders and the last glyph's
// overhang are covered.
RectF ItemDeviceRect(const SelectionPass& pass, const S_FixedPosSize_TextItem& item) {
    const C_FixedPosSize_Draw& draw = pass.draw;
    const double scale = draw.itemScale * draw.resolutionFactor;
    Box box = ItemBox(item, scale);
    const std::int32_t first = item.selFirstChar;
    const std::int32_t last = item.selLastChar;
    const std::size_t positions = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(item.length, 0)), item.xPositions.size());
    if (first >= 0 && last >= first && static_cast<std::size_t>(last) < positions) {
        box.left = item.xPositions[static_cast<std::size_t>(first)] * scale;
        const auto next = static_cast<std::size_t>(last) + 1;
        box.right = (next < positions ? item.xPositions[next] : item.right) * scale;
    }
    if (item.isGraphic == 0) {
        const double k = item.lastGlyphHeight * draw.resolutionFactor;
        box.top += 0.1 * k;
        box.right += std::max(1.0, 0.1 * k);
        box.bottom += std::max(1.0, 0.4 * k);
    }
    const S_QuarterTurnFrame device{pass.frame.turn, pass.frame.width * draw.resolutionFactor,
                                    pass.frame.height * draw.resolutionFactor};
    RectF rect = device.MapRect(box.left, box.top, box.right, box.bottom);
    rect.x += static_cast<float>(pass.originX);
    rect.y += static_cast<float>(pass.originY);
    return rect;
}

void AddTo(Region* region, const RectF& rect) {
    if (region != nullptr) {
        (void)region->Combine(rect, CombineMode::Union);
    }
}

// Sorts the items into the paint regions and lets their highlight follow.
void PaintItems(SelectionPass& pass, const S_SelectionPaintRegions& paint) {
    ForEachItem(*pass.draw.pageContent, [&](S_FixedPosSize_TextItem& item) {
        if (item.empty != 0) {
            return;
        }
        const RectF rect = ItemDeviceRect(pass, item);
        const bool inside = item.inSelection != 0;
        const bool shown = item.highlighted != 0;
        if (inside) {
            AddTo(paint.allRegion, rect);
            AddTo(shown ? paint.keptRegion : paint.addedRegion, rect);
        } else if (shown) {
            AddTo(paint.removedRegion, rect);
        }
        item.highlighted = item.inSelection;
    });
}

bool HasVisibleItem(S_FixedPosSize_PageContent& content) {
    bool found = false;
    ForEachItem(content, [&](const S_FixedPosSize_TextItem& item) { found |= item.empty == 0; });
    return found;
}

} // namespace

void BeginSelection(C_FixedPosSize_Draw& draw,
                    std::int32_t pointX,
                    std::int32_t pointY,
                    std::int32_t originX,
                    std::int32_t originY,
                    float& outX,
                    float& outY) {
    if (draw.resolutionFactor > 0) {
        outX = static_cast<float>((static_cast<double>(pointX) - originX) / draw.resolutionFactor);
        outY = static_cast<float>((static_cast<double>(pointY) - originY) / draw.resolutionFactor);
    }
    draw.tracking = 1;
}

void ClearHighlights(C_FixedPosSize_Draw& draw) {
    if (draw.pageContent == nullptr) {
        return;
    }
    if (draw.selection != nullptr) {
        draw.selection->ForEachRegion([](SelectionRegion& region) { region.highlighted = 0; });
    }
    ForEachItem(*draw.pageContent, [](S_FixedPosSize_TextItem& item) { item.highlighted = 0; });
}

std::int32_t DrawSelection(C_FixedPosSize_Draw& draw,
                           Vantrel::Platform::Gfx::DeviceContext* dc,
                           std::int32_t mode,
                           std::int32_t originX,
                           std::int32_t originY,
                           bool dragging,
                           bool wholeRects,
                           const S_SelectionPaintRegions& paint) {
    const std::int32_t viewRotation = draw.document != nullptr ? draw.document->viewRotation : 0;
    if (mode == SelectionRegion::kBandMode) {
        const bool across = !IsQuarterTurn(viewRotation);
        (across ? draw.bandX1 : draw.bandY1) = -kBandReach;
        (across ? draw.bandX2 : draw.bandY2) = kBandReach;
    }
    if (draw.pageContent == nullptr) {
        return 0;
    }
    SelectionPass pass{draw,
                       dc,
                       mode,
                       static_cast<double>(originX),
                       static_cast<double>(originY),
                       viewRotation,
                       {QuarterTurn(viewRotation), draw.pageWidth, draw.pageHeight},
                       draw.pageObject != nullptr ? draw.pageObject->pageNumber : -1};
    const bool rectangle = mode == SelectionRegion::kRectangleMode && draw.tracking != 0;
    if (rectangle && dragging && ShowDraggedRectangle(pass)) {
        return static_cast<std::int32_t>(pass.token);
    }
    ForEachItem(*draw.pageContent, [](S_FixedPosSize_TextItem& item) { item.inSelection = 0; });
    if (rectangle) {
        MoveBand(pass, wholeRects);
        if (draw.selection != nullptr) {
            HighlightRegionsInBand(pass);
        }
    }
    std::vector<const SelectionRegion*> itemRegions;
    if (draw.selection != nullptr) {
        itemRegions = DrawRegions(pass, HasVisibleItem(*draw.pageContent));
    }
    FindItemsInside(pass, itemRegions);
    if (dc != nullptr) {
        PaintItems(pass, paint);
    }
    return static_cast<std::int32_t>(pass.token);
}

} // namespace Vantrel::QST
