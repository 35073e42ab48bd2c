#pragma once

#include <cstdint>

// Bounds of the layout analysis that the page content's own tables do not already hold (its
// sections, column trees and bounds table carry theirs). A page that would pass one degrades,
// with one report per page, instead of growing without end.
struct S_LayoutLimits {
    // Items one cell keeps; the rest are left out of it.
    static constexpr std::int32_t kMaxItemsPerCell = 1000;
};
