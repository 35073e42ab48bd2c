/*
 * Keeps one page bitmap drawn ahead and a recency list of page numbers, two independent states:
 * taking or dropping the bitmap doesn't touch the list.
 */
#include "app/view/ViewPageCache.h"

#include <algorithm>
#include <utility>

namespace Vantrel::QST {

void C_ViewPageCache::KeepAhead(std::int32_t page,
                                double scale,
                                Platform::Gfx::DeviceContext pixels) {
    // The bitmap it replaces goes first: never two ahead at a time.
    ahead.reset();
    ahead.emplace(S_Ahead{page, scale, std::move(pixels)});
}

std::optional<Platform::Gfx::DeviceContext> C_ViewPageCache::TakeAhead(std::int32_t page,
                                                                       double scale) {
    std::optional<Platform::Gfx::DeviceContext> taken;
    if (HoldsAhead(page, scale)) {
        taken.emplace(std::move(ahead->pixels));
    }
    ahead.reset();
    return taken;
}

bool C_ViewPageCache::HoldsAhead(std::int32_t page, double scale) const {
    // The scale is compared exactly, so a bitmap drawn at even a slightly different zoom is not
    // reused.
    return ahead && ahead->page == page && ahead->scale == scale;
}

std::size_t C_ViewPageCache::AheadBytes() const {
    return ahead ? ahead->pixels.PixelBufferBytes() : 0;
}

void C_ViewPageCache::Use(std::int32_t page) {
    // Removing the page first keeps it in the list once: with 3, 4, 5 held, using 3 gives 4, 5, 3,
    // and 4 is now the next to go.
    held.erase(std::remove(held.begin(), held.end(), page), held.end());
    held.push_back(page);
}

std::vector<std::int32_t> C_ViewPageCache::TakeReleasable() {
    std::vector<std::int32_t> released;
    while (held.size() > kHeldPages) {
        released.push_back(held.front());
        held.pop_front();
    }
    return released;
}

} // namespace Vantrel::QST
