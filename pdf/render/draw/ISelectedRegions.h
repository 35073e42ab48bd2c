#pragma once

#include <cstddef>
#include <cstdint>

namespace Vantrel::QST {

// One region of a page selection as the page extraction reads it.
struct S_SelectedRegion {
    std::int32_t pageNumber = -1;
    bool wholePage = false;
};

// The regions of a selection in list order, as the selection manager keeps them (a select-all
// makes one whole-page region per page). Borrowed by whoever reads it. One thread.
class ISelectedRegions {
  public:
    virtual ~ISelectedRegions() = default;
    [[nodiscard]] virtual std::size_t RegionCount() const = 0;
    // Index below RegionCount().
    [[nodiscard]] virtual S_SelectedRegion RegionAt(std::size_t index) const = 0;
};

} // namespace Vantrel::QST
