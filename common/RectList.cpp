#include "common/RectList.h"

#include <algorithm>

namespace Vantrel::Common {

namespace {

SRect Bounding(const SRect& a, const SRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The first node other than `skip` that touches the rectangle, or null.
SRectListNode* FindTouching(TRectList& list, const SRect& rect, const SRectListNode* skip) {
    for (auto& node : list) {
        if (&node != skip && RectsTouch(node.rect, rect)) {
            return &node;
        }
    }
    return nullptr;
}

} // namespace

bool RectsTouch(const SRect& a, const SRect& b) noexcept {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

void MergeRectIntoList(const SRect& rect, TRectList& list, std::uint32_t value) {
    SRect current = rect;
    SRectListNode* absorber = nullptr;
    // Every merge after the first frees a node, so the walk ends after at most one pass per node.
    while (SRectListNode* node = FindTouching(list, current, absorber)) {
        node->rect = Bounding(node->rect, current);
        if (absorber != nullptr) {
            list.remove_if([absorber](const SRectListNode& n) { return &n == absorber; });
        }
        absorber = node;
        current = node->rect;
    }
    if (absorber == nullptr) {
        list.push_front({rect, value});
    }
}

} // namespace Vantrel::Common
