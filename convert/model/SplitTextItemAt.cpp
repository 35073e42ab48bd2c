#include "convert/model/SplitTextItemAt.h"

#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <optional>

namespace {

// The used part and the terminating zero lie inside every array.
bool ArraysHold(const S_FixedPosSize_TextItem& item) {
    const auto n = static_cast<std::size_t>(item.length);
    return item.text.size() > n && item.fontIds.size() >= n && item.xPositions.size() >= n;
}

bool PositionsInside(const S_FixedPosSize_TextItem& item) {
    const auto n = static_cast<std::size_t>(item.length);
    return std::all_of(item.xPositions.begin(), item.xPositions.begin() + n,
                       [&](float p) { return p >= item.left && p <= item.right; });
}

// The first character of the new part, or none when x does not pick a boundary.
std::optional<std::int32_t> CutIndex(const S_FixedPosSize_TextItem& item, float x) {
    const std::vector<float>& p = item.xPositions;
    const std::int32_t n = item.length;
    const float w = std::max(0.0F, p[1] - p[0]);
    if (x < p[1] - 0.4F * w || x > p[static_cast<std::size_t>(n - 1)]) {
        return std::nullopt;
    }
    for (std::int32_t k = n - 1; k >= 1; --k) {
        const float here = p[static_cast<std::size_t>(k)];
        const float before = p[static_cast<std::size_t>(k - 1)];
        if (x > here || (x > before && here - x < x - before)) {
            return k;
        }
    }
    return std::nullopt;
}

// Keeps characters [from, length) at the front of the item's arrays.
void DropFront(S_FixedPosSize_TextItem& item, std::int32_t from) {
    const auto first = static_cast<std::ptrdiff_t>(from);
    const auto end = static_cast<std::ptrdiff_t>(item.length);
    std::copy(item.text.begin() + first, item.text.begin() + end, item.text.begin());
    std::copy(item.fontIds.begin() + first, item.fontIds.begin() + end, item.fontIds.begin());
    std::copy(item.xPositions.begin() + first, item.xPositions.begin() + end,
              item.xPositions.begin());
    item.length -= from;
    item.text[static_cast<std::size_t>(item.length)] = u'\0';
}

} // namespace

bool SplitTextItemAt(S_FixedPosSize_PageContent& pageContent,
                     S_FixedPosSize_TextItem& item,
                     float x) {
    if (x <= item.left || x >= item.right || item.empty != 0 || item.length < 2 ||
        !ArraysHold(item) || !PositionsInside(item)) {
        return false;
    }
    const std::optional<std::int32_t> cut = CutIndex(item, x);
    if (!cut) {
        return false;
    }
    const std::int32_t k = *cut;
    std::int32_t blanks = 0;
    while (k + blanks < item.length && item.text[static_cast<std::size_t>(k + blanks)] == u' ') {
        ++blanks;
    }
    S_FixedPosSize_TextItem* const part = pageContent.AdoptItem(item.Clone());
    if (part == nullptr) {
        return false;
    }
    const float partLeft = k + blanks < item.length
                               ? item.xPositions[static_cast<std::size_t>(k + blanks)]
                               : item.right;
    DropFront(*part, k + blanks);
    part->left = partLeft;
    part->isDate = 0;
    if (part->length == 0) {
        part->empty = 1; // only blanks followed the cut
    }
    item.length = k;
    item.text[static_cast<std::size_t>(k)] = u'\0';
    item.right = x < partLeft ? x : partLeft - 0.1F;
    item.inkEnd = item.advanceEnd = item.right;
    item.isDate = 0;

    part->prev = part->lookBack = &item;
    part->next = item.next;
    if (item.next != nullptr) {
        item.next->prev = item.next->lookBack = part;
    }
    item.next = part;
    return true;
}
