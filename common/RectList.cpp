#include "common/RectList.h"

#include <algorithm>
#include <limits>

namespace Vantrel::Common {

namespace {

// Cell indices are kept within +-2^20 so that their keys fit and far-off coordinates share the
// outermost cells.
constexpr std::int64_t kCellLimit = std::int64_t{1} << 20;
constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

SRect Bounding(const SRect& a, const SRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

std::int64_t CellOf(std::int32_t v) {
    const std::int64_t size = TRectList::kCellSize;
    const std::int64_t x = v;
    const std::int64_t cell = x >= 0 ? x / size : -((-x + size - 1) / size);
    return std::clamp(cell, -kCellLimit, kCellLimit);
}

struct CellRange {
    std::int64_t x0, y0, x1, y1; // inclusive
    [[nodiscard]] std::int64_t Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

CellRange CellsOf(const SRect& r) {
    return {CellOf(r.left), CellOf(r.top), CellOf(r.right), CellOf(r.bottom)};
}

std::uint64_t Key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x + kCellLimit) << 32) |
           static_cast<std::uint64_t>(y + kCellLimit);
}

// The closed strips that cover `outer` outside `inner` (which lies inside it); empty strips
// are left out.
std::vector<SRect> Strips(const SRect& outer, const SRect& inner) {
    std::vector<SRect> strips;
    if (outer.top < inner.top) {
        strips.push_back({outer.left, outer.top, outer.right, inner.top});
    }
    if (inner.bottom < outer.bottom) {
        strips.push_back({outer.left, inner.bottom, outer.right, outer.bottom});
    }
    if (outer.left < inner.left) {
        strips.push_back({outer.left, inner.top, inner.left, inner.bottom});
    }
    if (inner.right < outer.right) {
        strips.push_back({inner.right, inner.top, outer.right, inner.bottom});
    }
    return strips;
}

std::int64_t Area(const SRect& r) {
    return (std::int64_t{r.right} - r.left) * (std::int64_t{r.bottom} - r.top);
}

} // namespace

bool RectsTouch(const SRect& a, const SRect& b) noexcept {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

void TRectList::clear() {
    slots.clear();
    cells.clear();
    large.clear();
    liveCount = 0;
}

void TRectList::File(std::uint32_t id, const SRect& area) {
    const CellRange range = CellsOf(area);
    for (std::int64_t y = range.y0; y <= range.y1; ++y) {
        for (std::int64_t x = range.x0; x <= range.x1; ++x) {
            cells[Key(x, y)].push_back(id);
        }
    }
}

void TRectList::Collect(const SRect& area,
                        const SRect& test,
                        std::uint32_t skip,
                        std::vector<std::uint32_t>& found) {
    const auto meet = [&](std::uint32_t id) {
        Slot& slot = slots[id];
        if (id != skip && slot.live && slot.seen != merges && RectsTouch(slot.node.rect, test)) {
            slot.seen = merges;
            found.push_back(id);
        }
    };
    std::erase_if(large, [&](std::uint32_t id) { return !slots[id].live; });
    for (const std::uint32_t id : large) {
        meet(id);
    }
    const CellRange range = CellsOf(area);
    // An area of more cells than there are rectangles is cheaper to meet rectangle by rectangle.
    if (range.Count() > static_cast<std::int64_t>(slots.size())) {
        for (std::size_t id = 0; id < slots.size(); ++id) {
            if (!slots[id].large) {
                meet(static_cast<std::uint32_t>(id));
            }
        }
        return;
    }
    for (std::int64_t y = range.y0; y <= range.y1; ++y) {
        for (std::int64_t x = range.x0; x <= range.x1; ++x) {
            const auto cell = cells.find(Key(x, y));
            if (cell == cells.end()) {
                continue;
            }
            // Rectangles merged away or grown large leave the cell here.
            std::erase_if(cell->second,
                          [&](std::uint32_t id) { return !slots[id].live || slots[id].large; });
            for (const std::uint32_t id : cell->second) {
                meet(id);
            }
        }
    }
}

// A rectangle that touches the growing bounding box but none of the rectangles merged into it
// meets the box outside the part already searched, so each round searches only the strips the
// box grew by: the first round outside the largest rectangle merged, the next ones outside the
// box of the round before.
void TRectList::Merge(const SRect& rect, std::uint32_t value) {
    ++merges;
    std::vector<std::uint32_t> found;
    Collect(rect, rect, kNoSlot, found);
    if (found.empty()) {
        const auto id = static_cast<std::uint32_t>(slots.size());
        slots.push_back({{rect, value}});
        ++liveCount;
        if (CellsOf(rect).Count() > kMaxCells) {
            slots[id].large = true;
            large.push_back(id);
        } else {
            File(id, rect);
        }
        return;
    }
    const std::uint32_t absorber =
        *std::max_element(found.begin(), found.end(), [&](std::uint32_t a, std::uint32_t b) {
            return Area(slots[a].node.rect) < Area(slots[b].node.rect);
        });
    const SRect original = slots[absorber].node.rect;
    SRect inner = original;
    SRect box = rect;
    while (!found.empty()) {
        for (const std::uint32_t id : found) {
            box = Bounding(box, slots[id].node.rect);
            if (id != absorber) {
                slots[id].live = false;
                --liveCount;
            }
        }
        found.clear();
        for (const SRect& strip : Strips(box, inner)) {
            Collect(strip, box, absorber, found);
        }
        inner = box;
    }
    Slot& kept = slots[absorber];
    kept.node.rect = box;
    if (kept.large) {
        return;
    }
    if (CellsOf(box).Count() > kMaxCells) {
        kept.large = true;
        large.push_back(absorber);
        return;
    }
    for (const SRect& strip : Strips(box, original)) {
        File(absorber, strip);
    }
}

void MergeRectIntoList(const SRect& rect, TRectList& list, std::uint32_t value) {
    list.Merge(rect, value);
}

} // namespace Vantrel::Common
