/*
 * Stores and looks up widths by splitting a CID into page and slot: CID 300 is page 1, slot 44.
 */
#include "pdf/render/fonts/S_CidWidthTable.h"

#include <algorithm>

namespace Vantrel::QST {

double S_CidWidthTable::Get(std::uint32_t cid) const noexcept {
    if (cid >= kCidCount) {
        return defaultWidth;
    }
    const auto& page = pages[cid / kPageSize];
    return page ? (*page)[cid % kPageSize] : defaultWidth;
}

S_CidWidthTable::Page& S_CidWidthTable::PageFor(std::uint32_t cid) {
    auto& page = pages[cid / kPageSize];
    if (!page) {
        page = std::make_unique<Page>();
        // A new page starts at the default, so the other 255 CIDs in it still read as before.
        page->fill(defaultWidth);
    }
    return *page;
}

void S_CidWidthTable::Set(std::uint32_t cid, double width) {
    if (cid < kCidCount) {
        PageFor(cid)[cid % kPageSize] = width;
    }
}

void S_CidWidthTable::SetRange(std::uint32_t first, std::uint32_t last, double width) {
    // The clamp keeps the page index in range and lets the loop end: with last at the 32-bit
    // maximum, cid would wrap to 0 and never pass it.
    last = std::min(last, kCidCount - 1);
    for (std::uint32_t cid = first; cid <= last; ++cid) {
        PageFor(cid)[cid % kPageSize] = width;
    }
}

std::size_t S_CidWidthTable::PageCount() const noexcept {
    return static_cast<std::size_t>(std::count_if(
        pages.begin(), pages.end(), [](const auto& page) { return page != nullptr; }));
}

} // namespace Vantrel::QST
