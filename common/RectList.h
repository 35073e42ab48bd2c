#pragma once

#include <cstdint>
#include <forward_list>

// A list of rectangles that do not touch one another, grown one rectangle at a time (the page
// objects keep the areas drawn so far this way). Page units, left <= right and top <= bottom.
// The list's holder owns it; one thread.
namespace Vantrel::Common {

struct SRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const SRect&) const = default;
};

struct SRectListNode {
    SRect rect;
    // The caller's tag.
    std::uint32_t value = 0;
};

// New nodes are pushed at the head.
using TRectList = std::forward_list<SRectListNode>;

// Whether the two closed rectangles share at least one point (touching edges count).
[[nodiscard]] bool RectsTouch(const SRect& a, const SRect& b) noexcept;

// Merges the rectangle into every node it touches, directly or through other nodes, so that
// they become one node holding the bounding rectangle (the node that absorbed last survives
// and keeps its own value). When nothing touches, a new node with the value goes to the head.
void MergeRectIntoList(const SRect& rect, TRectList& list, std::uint32_t value);

} // namespace Vantrel::Common
