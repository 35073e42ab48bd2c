/*
 * Joins two text items into one by rebuilding the text, font and position arrays and then updating
 * the extents of the item that stays. Geometry decides which part goes first; both parts are
 * copied into a scratch Parts, with a blank between them where the gap asks for one. The item's
 * fields are replaced only after that, because `first` and `second` are references to the two
 * items and one of them is the item being overwritten.
 */
#include "convert/model/MergeTextItems.h"

#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Vantrel::QST {

namespace {

// Both comparisons are strict, so a centre exactly on an edge is outside. The caller asks both
// ways round, which finds a narrow item over a wide one whichever is passed first.
bool CentreInside(const S_FixedPosSize_TextItem& a, const S_FixedPosSize_TextItem& b) {
    const float centre = (a.left + a.right) / 2.0F;
    return centre > b.left && centre < b.right;
}

bool OtherComesAfter(const S_FixedPosSize_TextItem& item, const S_FixedPosSize_TextItem& other) {
    if (CentreInside(item, other) || CentreInside(other, item)) {
        // Stacked rather than side by side: the lower one goes second.
        return other.top + other.baseline > item.top + item.baseline;
    }
    return other.left > item.left;
}

// Three parallel arrays with one entry per character; whatever adds to one must add to the others.
struct Parts {
    std::vector<char16_t> text;
    std::vector<std::int32_t> fontIds;
    std::vector<float> xPositions;

    void Append(const S_FixedPosSize_TextItem& from, float moveLeft) {
        // Copies no more than the shortest of the arrays holds, and nothing for a negative length,
        // so the iterators below stay in range.
        const auto n = static_cast<std::ptrdiff_t>(
            std::min({static_cast<std::size_t>(std::max(from.length, 0)), from.text.size(),
                      from.fontIds.size(), from.xPositions.size()}));
        text.insert(text.end(), from.text.begin(), from.text.begin() + n);
        fontIds.insert(fontIds.end(), from.fontIds.begin(), from.fontIds.begin() + n);
        for (auto p = from.xPositions.begin(); p != from.xPositions.begin() + n; ++p) {
            xPositions.push_back(*p - moveLeft);
        }
    }
};

} // namespace

bool MergeTextItems(S_FixedPosSize_TextItem& item,
                    const S_FixedPosSize_TextItem& other,
                    std::int32_t shift) {
    if (other.empty != 0 || other.isGraphic != 0 || other.image != nullptr || other.length <= 0) {
        return true;
    }
    const bool otherAfter = OtherComesAfter(item, other);
    const S_FixedPosSize_TextItem& first = otherAfter ? item : other;
    const S_FixedPosSize_TextItem& second = otherAfter ? other : item;
    // The distance the first part moves left. With left 100, right 110 and shift 40, s is 60 and
    // the part then ends at 50; a negative s moves it right.
    const float s = shift >= 0 ? first.left - static_cast<float>(shift) : 0.0F;
    const float firstRight = first.right - s;

    Parts merged;
    merged.Append(first, s);
    // The gap is measured from the moved end, so a shift can itself bring in a blank. At a mean
    // glyph width of 5, a gap of 3 gets one and a gap of 1 does not.
    if (second.left - firstRight >= 0.5F * first.meanGlyphWidth) {
        const std::int32_t lastFont =
            merged.fontIds.empty() ? first.commonFontId : merged.fontIds.back();
        merged.text.push_back(u' ');
        merged.fontIds.push_back(lastFont);
        merged.xPositions.push_back(firstRight);
    }
    merged.Append(second, 0.0F);

    const auto length = static_cast<std::int32_t>(merged.text.size());
    // Room for the terminating zero always, whatever the capacities claimed.
    const auto capacity = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{item.capacity} + other.length + 1, length + 1,
                                 std::numeric_limits<std::int32_t>::max()));
    const auto size = static_cast<std::size_t>(capacity);
    // The capacity is at least length + 1, so this padding also supplies the terminating zero.
    merged.text.resize(size, u'\0');
    merged.fontIds.resize(size, 0);
    merged.xPositions.resize(size, 0.0F);

    // The right-hand measures come from whichever part is second; when that is the item itself
    // they are already correct. Top and baseline are left alone in both cases.
    if (otherAfter) {
        item.left -= s;
        item.right = other.right;
        item.inkEnd = other.inkEnd;
        item.advanceEnd = other.advanceEnd;
        item.lastGlyphHeight = other.lastGlyphHeight;
    } else {
        item.left = other.left - s;
    }
    if (item.commonFontId != other.commonFontId) {
        item.commonFontId = 0;
    }
    item.text = std::move(merged.text);
    item.fontIds = std::move(merged.fontIds);
    item.xPositions = std::move(merged.xPositions);
    item.length = length;
    item.capacity = capacity;
    // The flags spoke of the text before the merge, so they are cleared for the new one.
    item.isDate = 0;
    item.isNumber = 0;
    return true;
}

} // namespace Vantrel::QST
